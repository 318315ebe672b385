/*
 * Checks CbConfigReader against itself and against a second, simpler implementation of its rules.
 * Each input is read at once, then in two pieces, then by the reference, and the three results
 * must be equal. An empty return text means that they agree; otherwise the text names the
 * comparison that failed.
 */
#include "CbConfigFuzzCheck.h"

#include "core/CbConfigReader.h"
#include "core/Windows1252.h"

#include <string>
#include <string_view>
#include <vector>

namespace rigsheet {

namespace {

// `cut` must lie between 0 and the size. At either end one of the two pieces is empty, which the
// reader has to accept too.
BoardCandidates readInPieces(const QByteArray &bytes, qsizetype cut)
{
    BoardCandidates candidates;
    CbConfigReader reader(candidates);
    reader.feed(QByteArrayView(bytes).first(cut));
    reader.feed(QByteArrayView(bytes).sliced(cut));
    reader.finish();
    return candidates;
}

// The same rules written a second way, on std::string: lines split at CR LF,
// LF and CR, then the first matching rule by plain substring search.
BoardCandidates readByReference(const QByteArray &bytes)
{
    std::vector<std::string> lines(1);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        // The CR of a CR LF pair is dropped and the LF then ends the line, so the pair makes one
        // break, not two.
        if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            continue;
        if (c == '\r' || c == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }

    BoardCandidates candidates;
    // Boards are numbered 0, 1, 2 in the order they are found, whatever number the line itself
    // holds.
    int installed = 0;
    auto from = [](const std::string &line, std::size_t position) {
        // Positions count from 1, so 16 skips 15 characters. A line that ends earlier gives an
        // empty text; without the test, substr() could throw.
        const std::string rest = position - 1 < line.size() ? line.substr(position - 1) : std::string();
        return Windows1252::decode(QByteArrayView(rest.data(), qsizetype(rest.size())));
    };
    for (const std::string &line : lines) {
        auto has = [&line](std::string_view text) { return line.find(text) != std::string::npos; };
        // A "Board #" line excluded here is still tried against the rules below.
        if (has("Board #") && !has("Not Installed") && !has("End"))
            candidates.boardNumbers.append(QString::number(installed++));
        else if (has("Board Type") && !has("Current"))
            candidates.types.append(from(line, 16));
        else if (has("Base Address") && !has("      Base Address"))
            candidates.baseAddresses.append(from(line, 24));
        else if (has("Number Of D/A"))
            candidates.channelCounts.append(from(line, 28));
    }
    return candidates;
}

} // namespace

QString checkCbConfigInput(const QByteArray &bytes)
{
    const BoardCandidates whole = readInPieces(bytes, bytes.size());
    // A cut the input itself chooses, so the fuzzer explores where pieces end.
    const qsizetype cut = bytes.isEmpty() ? 0 : qsizetype(uchar(bytes.front())) * bytes.size() / 256;
    if (readInPieces(bytes, cut) != whole)
        return QStringLiteral("reading in two pieces differs from reading at once");
    if (readByReference(bytes) != whole)
        return QStringLiteral("the candidates differ from the plain reading of the rules");
    return {};
}

} // namespace rigsheet
