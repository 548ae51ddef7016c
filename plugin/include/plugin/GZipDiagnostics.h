// GZipDiagnostics: where the zip reader reports every failure of the zip library.
#pragma once

#include <functional>

#include <QString>

// A default sink and a table of further sinks, all empty at load; each report goes to the default sink, then to
// every further sink. The system itself installs none, so its reports go nowhere. Main thread only.
class GZipDiagnostics {
public:
  // Receives (level, message, operation name).
  using Sink = std::function<void(int, const QString&, const QString&)>;

  // The level of every report.
  static constexpr int kLevel = -2;

  GZipDiagnostics() = delete;

  // Hands (kLevel, inMessage, inOperation) to the default sink and then to every further sink.
  static void Report(const QString& inMessage, const QString& inOperation);
  // Replaces the default sink (an empty one: none).
  static void SetDefaultSink(const Sink& inSink);
  // Adds or replaces the further sink named inName; an empty sink takes it out.
  static void RegisterSink(const QString& inName, const Sink& inSink);
};
