/*
 * Reads the declared size out of PNG and JPEG bytes, and checks that such a file is complete
 * without keeping its pixels. ReadImageHeader tries the PNG reader, then the JPEG one.
 * CheckImageData uses it to tell the formats apart and then walks the whole file: PNG chunks
 * through CheckPngData, which inflates the rows and passes them to RowWalker, JPEG segments
 * through CheckJpegData. The walkers start behind the signature the header reader has matched, so
 * that order must stay. A failed check gives its reason through Fail, which accepts a null pointer
 * for callers that want only the verdict.
 */
#include "platform/ImageHeader.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

std::uint32_t Be16(std::string_view b, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 8) |
           static_cast<unsigned char>(b[at + 1]);
}

// Both formats store numbers high byte first. Neither helper checks bounds, so the caller must
// know that the bytes from `at` on exist.
std::uint32_t Be32(std::string_view b, std::size_t at) { return (Be16(b, at) << 16) | Be16(b, at + 2); }

bool ReadPng(std::string_view b, ImageHeader* out) {
    // Signature, then the IHDR chunk: length 13, type, width, height.
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1A\n", 8);
    // 24 bytes reach just past the height: 8 of signature, 4 of length, 4 of type and 4 for each
    // side. The reads below rely on this.
    if (b.size() < 24 || b.substr(0, 8) != kSignature) return false;
    if (Be32(b, 8) != 13 || b.substr(12, 4) != "IHDR") return false;
    out->Kind = ImageHeader::Format::Png;
    out->Width = Be32(b, 16);
    out->Height = Be32(b, 20);
    return true;
}

bool ReadJpeg(std::string_view b, ImageHeader* out) {
    if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF || static_cast<unsigned char>(b[1]) != 0xD8)
        return false;
    std::size_t pos = 2;
    while (pos < b.size()) {
        // A marker: one or more 0xFF, then its code. Stray bytes between segments are
        // skipped, as the decoder does.
        if (static_cast<unsigned char>(b[pos]) != 0xFF) {
            ++pos;
            continue;
        }
        while (pos < b.size() && static_cast<unsigned char>(b[pos]) == 0xFF) ++pos;
        if (pos >= b.size()) return false;
        const unsigned m = static_cast<unsigned char>(b[pos++]);
        // These codes stand alone: a stuffed zero, TEM, a repeated SOI and the restart markers.
        // Reading a length after one would take unrelated bytes for it.
        if (m == 0x00 || m == 0x01 || m == 0xD8 || (m >= 0xD0 && m <= 0xD7)) continue;  // no length
        if (m == 0xD9 || m == 0xDA) return false;  // image data before any frame header
        if (pos + 2 > b.size()) return false;
        const std::uint32_t len = Be16(b, pos);
        if (len < 2) return false;
        // 0xC0 to 0xCF are frame headers except 0xC4 (Huffman tables), 0xC8 (reserved) and 0xCC
        // (arithmetic conditioning), whose bytes hold no picture size.
        const bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (frame) {
            // Length, precision, height, width, components.
            if (len < 8 || pos + 8 > b.size()) return false;
            out->Kind = ImageHeader::Format::Jpeg;
            out->Height = Be16(b, pos + 3);
            out->Width = Be16(b, pos + 5);
            return true;
        }
        // The length counts its own two bytes, and pos still stands on them, so this lands just
        // behind the segment. A length past the end simply ends the loop.
        pos += len;
    }
    return false;
}


bool Fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

// The rows a PNG's inflated stream holds, each a filter byte and its pixels: one run
// of rows, or seven (one per Adam7 pass, empty passes left out).
struct PngRows {
    struct Run {
        std::uint64_t Rows = 0, Length = 0;  // Length counts the filter byte
    };
    std::array<Run, 7> Runs{};
    int Count = 0;
    std::uint64_t Total = 0;

    // Bits are rounded up to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes, 3 with
    // the filter byte. Empty runs must stay out, because RowWalker leaves a run only after
    // finishing a row in it.
    void Add(std::uint64_t w, std::uint64_t h, std::uint64_t bitsPerPixel) {
        if (w == 0 || h == 0) return;
        Runs[static_cast<std::size_t>(Count++)] = {h, 1 + (w * bitsPerPixel + 7) / 8};
        Total += h * (1 + (w * bitsPerPixel + 7) / 8);
    }
};

// Walks the inflated bytes as they come, checking each row's filter byte.
class RowWalker {
public:
    explicit RowWalker(const PngRows& rows) : R(rows) {}
    // Accepts pieces cut anywhere: Offset, Row and Run carry the place over to the next call, so a
    // row may span several windows. False means a filter byte out of range or bytes beyond the
    // last row.
    bool Take(const unsigned char* p, std::size_t n) {
        while (n > 0) {
            if (Run >= R.Count) return false;  // more bytes than rows
            const PngRows::Run& run = R.Runs[static_cast<std::size_t>(Run)];
            if (Offset == 0 && *p > 4) return false;  // filters are 0..4
            // Stops at the end of the row at the latest, so the next byte looked at with Offset 0
            // is a filter byte again.
            const std::uint64_t step = std::min<std::uint64_t>(n, run.Length - Offset);
            p += step;
            n -= step;
            Offset += step;
            if (Offset == run.Length) {
                Offset = 0;
                if (++Row == run.Rows) {
                    Row = 0;
                    ++Run;
                }
            }
        }
        return true;
    }
    // Run moves on only when the last row of a run is complete, so a partly filled row leaves this
    // false.
    bool Done() const { return Run == R.Count; }

private:
    const PngRows& R;
    int Run = 0;
    std::uint64_t Row = 0, Offset = 0;
};

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Goes through the chunks once, in file order, up to IEND. The flags enforce the order: IHDR
// first, a palette before the data that needs it, and the IDAT chunks in one unbroken row. All
// IDAT bodies feed a single zlib stream, whose state lives across the chunks.
bool CheckPngData(std::string_view b, std::string* why) {
    if (b.size() < 8) return Fail(why, "its data is cut short");
    std::size_t pos = 8;
    PngRows rows;
    bool header = false, palette = false, sawData = false, dataEnded = false, end = false;
    int colorType = 0;
    z_stream z{};
    bool zOpen = false, zDone = false;
    // The walker holds a reference, so it sees the rows added later, when IHDR is read. They must
    // be complete before the first IDAT is inflated.
    RowWalker walker(rows);
    // A small window: the pixels are walked, never kept.
    std::array<unsigned char, 16384> window;
    // Inside the chunk loop failures must leave through this one, which frees inflate's state if
    // it was opened. After the loop that is already done, and plain Fail is used.
    auto fail = [&](const char* reason) {
        if (zOpen) inflateEnd(&z);
        return Fail(why, reason);
    };
    while (!end) {
        // 12 bytes are the least a chunk takes: length, type and CRC. pos never passes the end, so
        // the unsigned subtraction can't wrap, and this test keeps the one below from wrapping
        // too.
        if (b.size() - pos < 12) return fail("its data is cut short");
        const std::uint32_t len = Be32(b, pos);
        if (len > 0x7FFFFFFFu || len > b.size() - pos - 12) return fail("its data is cut short");
        const std::string_view type = b.substr(pos + 4, 4);
        const std::string_view body = b.substr(pos + 8, len);
        // The CRC covers the type and the body but not the length field, hence the start at pos +
        // 4 and len + 4 bytes.
        const std::uint32_t crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(b.data() + pos + 4), static_cast<uInt>(len + 4)));
        if (crc != Be32(b, pos + 8 + len)) return fail("a chunk of its data does not match its checksum");
        pos += 12 + std::size_t{len};
        for (char c : type)
            if (!IsLetter(c)) return fail("its data holds a malformed chunk");
        // Only the first chunk takes this branch. A second IHDR falls to the last branch below and
        // is refused there as a critical chunk.
        if (!header) {
            if (type != "IHDR" || len != 13) return fail("its data does not begin with a PNG header");
            const std::uint64_t w = Be32(body, 0), h = Be32(body, 4);
            const unsigned depth = static_cast<unsigned char>(body[8]);
            colorType = static_cast<unsigned char>(body[9]);
            const unsigned interlace = static_cast<unsigned char>(body[12]);
            unsigned channels = 0;
            bool depthOk = false;
            switch (colorType) {
                case 0: channels = 1, depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16; break;
                case 2: channels = 3, depthOk = depth == 8 || depth == 16; break;
                case 3: channels = 1, depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8; break;
                case 4: channels = 2, depthOk = depth == 8 || depth == 16; break;
                case 6: channels = 4, depthOk = depth == 8 || depth == 16; break;
                default: break;
            }
            // Bytes 10 and 11 are the compression and filter methods, for which PNG defines only
            // 0. The size limit also keeps the row arithmetic far from overflow.
            if (!depthOk || body[10] != 0 || body[11] != 0 || interlace > 1 || !SaneImageSize(static_cast<std::int64_t>(w), static_cast<std::int64_t>(h)))
                return fail("its PNG header is malformed");
            const std::uint64_t bits = std::uint64_t{channels} * depth;
            if (interlace == 0) {
                rows.Add(w, h, bits);
            } else {
                // One line per Adam7 pass: first column, first row, column step, row step.
                static constexpr int kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
                for (const auto& p : kPass) {
                    // Pixels of the pass in a row, rounded up: for the second pass, width 5 gives
                    // (5 - 4 + 7) / 8 = 1. At width 4 the guard yields 0, where the unsigned
                    // difference could otherwise wrap for smaller widths.
                    const std::uint64_t pw = w > static_cast<std::uint64_t>(p[0]) ? (w - p[0] + p[2] - 1) / p[2] : 0;
                    const std::uint64_t ph = h > static_cast<std::uint64_t>(p[1]) ? (h - p[1] + p[3] - 1) / p[3] : 0;
                    rows.Add(pw, ph, bits);
                }
            }
            header = true;
            continue;
        }
        if (type == "IEND") {
            end = true;
        } else if (type == "PLTE") {
            if (sawData || len == 0 || len % 3 != 0 || len / 3 > 256) return fail("its palette is malformed");
            palette = true;
        } else if (type == "IDAT") {
            // Another chunk has come since the last IDAT, and PNG requires the IDAT chunks to
            // follow each other directly.
            if (dataEnded) return fail("its compressed data is split");
            if (colorType == 3 && !palette) return fail("it has no palette");
            if (!zOpen) {
                if (inflateInit(&z) != Z_OK) return fail("it cannot be checked");
                zOpen = true;
            }
            sawData = true;
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
            z.avail_in = static_cast<uInt>(body.size());
            // Until this chunk's bytes are used up and inflate has nothing held back.
            while (!zDone) {
                z.next_out = window.data();
                z.avail_out = static_cast<uInt>(window.size());
                const int rc = inflate(&z, Z_NO_FLUSH);
                // Z_BUF_ERROR only says that no progress was possible with the input at hand. The
                // next IDAT may bring more, so it isn't damage.
                if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) return fail("its compressed data is damaged");
                if (!walker.Take(window.data(), window.size() - z.avail_out))
                    return fail("its compressed data holds more than its size");
                zDone = rc == Z_STREAM_END;
                // A full window may mean that more output is pending, so inflate runs again even
                // with no input left. Room to spare and no input means this chunk is spent.
                if (rc == Z_BUF_ERROR || (z.avail_out != 0 && z.avail_in == 0)) break;
            }
        } else {
            if (sawData) dataEnded = true;
            // An unknown chunk the decoder may not skip.
            if (type[0] >= 'A' && type[0] <= 'Z') return fail("its data holds an unknown critical chunk");
        }
    }
    if (zOpen) inflateEnd(&z);
    if (!sawData) return Fail(why, "it holds no picture data");
    // Both are needed: the zlib stream must reach its own end, and the rows must be complete. A
    // stream that ends properly after too few rows fails on the second.
    if (!zDone || !walker.Done()) return Fail(why, "its compressed data is cut short");
    return true;
}

bool CheckJpegData(std::string_view b, std::string* why) {
    std::size_t pos = 2;  // past SOI, which ReadImageHeader saw
    bool frame = false, scan = false;
    while (true) {
        if (pos >= b.size()) return Fail(why, "its data is cut short");
        // Stricter than ReadJpeg, which skips stray bytes: here a segment must start exactly where
        // the one before it ended.
        if (static_cast<unsigned char>(b[pos]) != 0xFF) return Fail(why, "its data holds a malformed segment");
        while (pos < b.size() && static_cast<unsigned char>(b[pos]) == 0xFF) ++pos;
        if (pos >= b.size()) return Fail(why, "its data is cut short");
        const unsigned m = static_cast<unsigned char>(b[pos++]);
        if (m == 0xD9) {
            if (!scan) return Fail(why, "it holds no picture data");
            return true;
        }
        if (m == 0x00 || m == 0x01 || m == 0xD8 || (m >= 0xD0 && m <= 0xD7)) continue;
        if (b.size() - pos < 2) return Fail(why, "its data is cut short");
        const std::size_t len = Be16(b, pos);
        if (len < 2) return Fail(why, "its data holds a malformed segment");
        if (len > b.size() - pos) return Fail(why, "its data is cut short");
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) frame = true;
        pos += len;
        // Only a start of scan is followed by data without a length. Other segments were passed
        // whole by the step above.
        if (m != 0xDA) continue;
        if (!frame) return Fail(why, "its picture data comes before its frame header");
        scan = true;
        // Entropy-coded data runs to the next marker other than a stuffed 0xFF00 or a
        // restart marker.
        while (true) {
            // pos may equal the size here; the search then covers no bytes, finds nothing and
            // reports the cut.
            const void* ff = std::memchr(b.data() + pos, 0xFF, b.size() - pos);
            if (!ff) return Fail(why, "its data is cut short");
            pos = static_cast<std::size_t>(static_cast<const char*>(ff) - b.data());
            std::size_t next = pos + 1;
            while (next < b.size() && static_cast<unsigned char>(b[next]) == 0xFF) ++next;
            if (next >= b.size()) return Fail(why, "its data is cut short");
            const unsigned c = static_cast<unsigned char>(b[next]);
            if (c == 0x00 || (c >= 0xD0 && c <= 0xD7)) {
                // Still inside the scan: in 12 FF 00 34 the search stops at FF, sees 00 and goes
                // on from 34.
                pos = next + 1;
                continue;
            }
            // The outer loop expects to stand on an 0xFF. From there it reads the marker, which
            // may be the end of the image, a table or a further scan.
            pos = next - 1;  // at the marker's last 0xFF
            break;
        }
    }
}

}  // namespace

// Parses into a local, so *out keeps its old value when neither format matches.
bool ReadImageHeader(std::string_view bytes, ImageHeader* out) {
    ImageHeader h;
    if (!ReadPng(bytes, &h) && !ReadJpeg(bytes, &h)) return false;
    *out = h;
    return true;
}

// The 64-bit parameters take a PNG's full 32-bit sides without turning negative, so a huge claim
// fails the upper limit.
bool SaneImageSize(std::int64_t width, std::int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide;
}

bool CheckImageData(std::string_view bytes, std::string* why) {
    ImageHeader h;
    if (!ReadImageHeader(bytes, &h)) return Fail(why, "its data is not a PNG or JPEG picture");
    return h.Kind == ImageHeader::Format::Png ? CheckPngData(bytes, why) : CheckJpegData(bytes, why);
}
