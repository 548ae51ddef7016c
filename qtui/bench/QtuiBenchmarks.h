// The toolkit's benchmark program: one application (the toolkit's own, made by GQUI::Init) for all benchmarks, each
// file registering its benchmarks once it is there.
#pragma once

// The hover-help listener's pass over 1,000 widgets against a plain loop over the same geometries.
void RegisterHelpHandlerBenchmarks();
// GQUINativeLookingApplication::notify against QApplication::notify on the same stream of events.
void RegisterNotifyBenchmarks();
// The unit spin box's evaluation of a ten-term expression against QString::toDouble of one number.
void RegisterUnitSpinBoxBenchmarks();
