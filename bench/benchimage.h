#ifndef BENCHIMAGE_H
#define BENCHIMAGE_H

#include <QString>
#include <QtGlobal>

// The device image the benchmarks run on: the sample configuration of the program folder and
// one UPS of model 0 on RTU, loaded into the global image without starting the serial worker.
namespace BenchImage {

constexpr quint16 kUps = 1;  // device index of the UPS

// Lays out cfg/ and data/ in the working directory, loads the image and gives every numeric
// value of the UPS one reading. An error text on failure, else empty.
QString prepare();

// Parameter index of vId in the UPS's configuration, -1 when it has none.
int indexOf(quint16 vId);

} // namespace BenchImage

#endif // BENCHIMAGE_H
