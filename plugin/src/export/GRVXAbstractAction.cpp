// GRVXAbstractAction: the base of the plug-in's actions: enabled flag, menu text and title.
#include "plugin/GRVXAbstractAction.h"

GRVXAbstractAction::GRVXAbstractAction() : mEnabled(true) {}

GRVXAbstractAction::~GRVXAbstractAction() = default;
