// Writes the seed corpus of fuzz_jpeg: the test fixtures of the photo
// decoder, good and spoilt, progressive and multi-scan, and headers that
// claim huge pictures, small pictures of more scans than the decoder takes
// or of more scans than their size allows, and arithmetic-coded pictures
// (run by hand when the fixtures change):
//   jpeg_seed_writer fuzz/corpus/fuzz_jpeg
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "shell/signup/JpegDecoder.h"
#include "tests/shell/signup/JpegFixtures.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    using Fixtures::Bytes;
    using Fixtures::Sampling;
    using Fixtures::Scans;
    const auto small = [](Scans scans) { return Fixtures::CodedJpeg(16, 16, {scans, Sampling::Full}); };
    const auto flat = [](int width, int height, Scans scans, bool arithmetic) {
        return Fixtures::CodedJpeg(width, height, {scans, Sampling::Half, arithmetic, true});
    };
    const Bytes colour = Fixtures::RedOverBlueJpeg(600, 400);
    const Bytes square = Fixtures::ColourJpeg(400, 400, [](int x, int y) {
        return Fixtures::Rgb{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 128};
    }, 60);
    const std::vector<std::pair<std::string, Bytes>> seeds = {
        {"01-colour-600x400.jpg", colour},
        {"02-square-400x400.jpg", square},
        {"03-grey.jpg", Fixtures::GreyJpeg(40, 30, 200)},
        {"04-odd-width.jpg", Fixtures::RedOverBlueJpeg(33, 10)},
        {"05-cmyk.jpg", Fixtures::CmykJpeg(16, 16)},
        {"06-tables-only.jpg", Fixtures::TablesOnlyJpeg()},
        {"07-cut-in-header.jpg", Fixtures::Cut(square, 40)},
        {"08-cut-mid-scan.jpg", Fixtures::Cut(square, square.size() * 2 / 3)},
        {"09-progressive-48x32.jpg", Fixtures::CodedJpeg(48, 32, {Scans::Progressive, Sampling::Full})},
        {"10-per-component-48x32.jpg", Fixtures::CodedJpeg(48, 32, {Scans::PerComponent, Sampling::Half})},
        {"11-progressive-luma-4x2.jpg", Fixtures::CodedJpeg(64, 32, {Scans::Progressive, Sampling::Tall})},
        // Headers that claim far more than their scans hold.
        {"12-progressive-claims-65500x65500.jpg", Fixtures::ClaimingSize(small(Scans::Progressive), 65500, 65500)},
        {"13-per-component-claims-65500x65500.jpg", Fixtures::ClaimingSize(small(Scans::PerComponent), 65500, 65500)},
        {"14-baseline-claims-65500x65500.jpg", Fixtures::ClaimingSize(small(Scans::Single), 65500, 65500)},
        {"15-progressive-claims-8000x8000.jpg", Fixtures::ClaimingSize(small(Scans::Progressive), 8000, 8000)},
        {"16-progressive-claims-65500x1.jpg", Fixtures::ClaimingSize(small(Scans::Progressive), 65500, 1)},
        // Twice the scan limit, each scan a repeat of the last one.
        {"17-progressive-past-the-scan-limit.jpg",
         Fixtures::WithScans(small(Scans::Progressive), 2 * JpegDecoder::kMaxScans)},
        {"18-per-component-past-the-scan-limit.jpg",
         Fixtures::WithScans(small(Scans::PerComponent), 2 * JpegDecoder::kMaxScans)},
        // As many scans as the limit, over a picture at the fuzzing cap
        // (256 x 256): far more passes than allowed.
        {"19-progressive-256x256-past-the-passes.jpg",
         Fixtures::WithScans(flat(256, 256, Scans::Progressive, false), JpegDecoder::kMaxScans)},
        {"20-per-component-256x256-past-the-passes.jpg",
         Fixtures::WithScans(flat(256, 256, Scans::PerComponent, false), JpegDecoder::kMaxScans)},
        {"21-arithmetic-baseline.jpg", Fixtures::CodedJpeg(48, 32, {Scans::Single, Sampling::Half, true})},
        {"22-arithmetic-progressive-256x256-100-scans.jpg",
         Fixtures::WithScans(flat(256, 256, Scans::Progressive, true), JpegDecoder::kMaxScans)},
    };
    for (const auto& [name, bytes] : seeds) {
        std::ofstream file(std::string(argv[1]) + "/" + name, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            std::fprintf(stderr, "cannot write %s\n", name.c_str());
            return 1;
        }
    }
    return 0;
}
