// GZipDiagnostics: the sinks of the zip reader's reports.
#include "plugin/GZipDiagnostics.h"

#include <QHash>

namespace {

GZipDiagnostics::Sink& DefaultSink() {
  static GZipDiagnostics::Sink sSink;
  return sSink;
}

QHash<QString, GZipDiagnostics::Sink>& Sinks() {
  static QHash<QString, GZipDiagnostics::Sink> sSinks;
  return sSinks;
}

}  // namespace

void GZipDiagnostics::Report(const QString& inMessage, const QString& inOperation) {
  if (DefaultSink())
    DefaultSink()(kLevel, inMessage, inOperation);
  // A copy, so that a sink may register or take out sinks while it runs.
  const QHash<QString, Sink> sinks = Sinks();
  for (const Sink& sink : sinks)
    sink(kLevel, inMessage, inOperation);
}

void GZipDiagnostics::SetDefaultSink(const Sink& inSink) { DefaultSink() = inSink; }

void GZipDiagnostics::RegisterSink(const QString& inName, const Sink& inSink) {
  if (!inSink) {
    Sinks().remove(inName);
    return;
  }
  Sinks().insert(inName, inSink);
}
