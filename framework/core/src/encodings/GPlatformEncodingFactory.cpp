// GPlatformEncodingFactory: the installed factory.
#include "core/GPlatformEncodingFactory.h"

namespace {
// The installed factory, owned here.
GPlatformEncodingFactory* sInstance = nullptr;
}  // namespace

GPlatformEncodingFactory::~GPlatformEncodingFactory() = default;

void GPlatformEncodingFactory::SetInstance(GPlatformEncodingFactory* inFactory) {
  // Reinstalling the same factory does nothing. Otherwise the new factory is stored before the old
  // one is deleted, so the old pointer is no longer installed when it is freed.
  if (inFactory == sInstance)
    return;
  GPlatformEncodingFactory* previous = sInstance;
  sInstance = inFactory;
  delete previous;
}

GPlatformEncodingFactory* GPlatformEncodingFactory::GetInstance() { return sInstance; }
