/*
 * Times building packets from a request's JSON text and decoding them back, with each input made
 * before its loop so that only the codec call is measured.
 */
#include "core/net/command_protocol.h"
#include "core/net/command_req.h"
#include "core/net/handle_packets_utils.h"

#include <benchmark/benchmark.h>

namespace {

// A full file piece: the largest request of the system.
QString pieceText()
{
    return net::CommandReq::writeFile(QString(1024, u'a'), "dev.json", "123", 512, 4096, 1 << 20).toJsonText();
}

void BM_EncodePiece(benchmark::State& state)
{
    net::CommandProtocol codec;
    const QString text = pieceText();
    for (auto _ : state)
        benchmark::DoNotOptimize(codec.buildPackets(text));
    // Counts the UTF-8 bytes of the JSON text, not of the packets built from it, so this rate and
    // the decode rate have different bases.
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}
BENCHMARK(BM_EncodePiece);

void BM_DecodePiece(benchmark::State& state)
{
    net::CommandProtocol codec;
    const QByteArray packet = codec.buildPackets(pieceText());
    for (auto _ : state)
        benchmark::DoNotOptimize(net::HandlePacketsUtils::decodeReceivePacket(packet));
    state.SetBytesProcessed(state.iterations() * packet.size());
}
BENCHMARK(BM_DecodePiece);

// The worst buffer a transport decodes: the largest body behind junk.
void BM_DecodeLargestBehindJunk(benchmark::State& state)
{
    // The frame starts only after 4096 filler bytes, and these count towards the rate too: at
    // least 4096 + 65535 = 69631 bytes per iteration.
    const QByteArray packet = QByteArray(4096, 'j') + net::CommandProtocol::framePacket(QByteArray(0xFFFF, 'b'), 0x33);
    for (auto _ : state)
        benchmark::DoNotOptimize(net::HandlePacketsUtils::decodeReceivePacket(packet));
    state.SetBytesProcessed(state.iterations() * packet.size());
}
BENCHMARK(BM_DecodeLargestBehindJunk);

} // namespace
