// The COM port probe at start: 256 port numbers through Qt Serial Port.
//
//   probe_bench
//
// Cases: the machine's own /dev; a device folder with nothing in it (the
// least a probe can cost); and, where device nodes can be made (root), a
// folder with the 32 ttyS nodes that a PC without serial hardware still has,
// each answering like a port without a UART. The start-up goal is well under
// 100 ms for the 256 probes.

#include "core/ComPortDevices.h"
#include "core/ComPortProbe.h"
#include "linux/QtSerialPortOpener.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

using rigsheet::ComPortDevices;
using rigsheet::ComPortProbe;
using rigsheet::QtSerialPortOpener;

void probeAll(benchmark::State &state, const ComPortDevices &devices)
{
    const QtSerialPortOpener opener;
    const ComPortProbe probe(opener, devices);
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<int> ports = probe.presentPorts();
        found = ports.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["ports_found"] = static_cast<double>(found);
}

void BM_ProbeThisMachine(benchmark::State &state)
{
    probeAll(state, ComPortDevices::forThisPlatform());
}
BENCHMARK(BM_ProbeThisMachine)->Unit(benchmark::kMillisecond);

void BM_ProbeNoDevices(benchmark::State &state)
{
    const QTemporaryDir folder;
    probeAll(state, ComPortDevices::linuxDevices(folder.path()));
}
BENCHMARK(BM_ProbeNoDevices)->Unit(benchmark::kMillisecond);

void BM_ProbeSerialNodesWithoutHardware(benchmark::State &state)
{
    const QTemporaryDir folder;
    // ttyS0..ttyS31 as the kernel names them, each pointing at the last ttyS
    // minor, which has no UART behind it on an ordinary machine.
    for (int n = 0; n < 32; ++n) {
        const QByteArray node = QStringLiteral("%1/ttyS%2").arg(folder.path()).arg(n).toLocal8Bit();
        if (mknod(node.constData(), S_IFCHR | 0600, makedev(4, 64 + 31)) != 0) {
            state.SkipWithError("device nodes cannot be made here (needs root)");
            return;
        }
    }
    probeAll(state, ComPortDevices::linuxDevices(folder.path()));
}
BENCHMARK(BM_ProbeSerialNodesWithoutHardware)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
