// Messages kept for later delivery on a signal's delayed receivers.
#pragma once

template <class T>
class GSignal;

// A queued message; the delayed-message queue of the signal registry owns it.
class GDelayedMessageBase {
public:
  virtual ~GDelayedMessageBase();
  // Hands the message to the delayed receivers of its signal.
  virtual void Deliver() = 0;
};

// A copy of a message of type T and the signal it was sent on (not owned).
template <class T>
class GDelayedMessage : public GDelayedMessageBase {
public:
  GDelayedMessage(const T& inMessage, GSignal<T>* inSignal) : mMessage(inMessage), mSignal(inSignal) {}
  void Deliver() override { mSignal->SendDelayed(mMessage); }

private:
  T mMessage;
  GSignal<T>* mSignal;
};
