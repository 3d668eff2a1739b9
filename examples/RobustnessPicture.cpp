#include "RobustnessPicture.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "FilteredPredicates.h"

#if NUXEXP_DEMO_HAVE_PNG
#include <png.h>
#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif
#endif

namespace nuxexp_examples {

Point GridPoint(const PictureParameters& parameters, int i, int j) {
  return {parameters.p.x + i * parameters.u, parameters.p.y + j * parameters.u};
}

SignGrids ComputeSignGrids(const PictureParameters& parameters) {
  SignGrids grids;
  grids.plainDouble.reserve(kGridSize * kGridSize);
  grids.filtered.reserve(kGridSize * kGridSize);
  grids.exact.reserve(kGridSize * kGridSize);
  for (int j = 0; j < kGridSize; ++j) {
    for (int i = 0; i < kGridSize; ++i) {
      const Point p = GridPoint(parameters, i, j);
      const int plain = Orient2dInDouble(p, parameters.q, parameters.r);
      const int filtered = Orient2d(p, parameters.q, parameters.r).sign;
      const int exact = Orient2dExact(p, parameters.q, parameters.r);
      grids.plainDouble.push_back(plain);
      grids.filtered.push_back(filtered);
      grids.exact.push_back(exact);
      grids.wrongInDouble += plain != exact ? 1 : 0;
      grids.wrongInFiltered += filtered != exact ? 1 : 0;
    }
  }
  return grids;
}

#if NUXEXP_DEMO_HAVE_PNG
namespace {

// A 5 x 7 pixel font for the caption: seven rows per glyph, bit 4 the
// leftmost pixel. Letters are drawn in upper case; others are blank.
struct Glyph {
  char c;
  std::uint8_t rows[7];
};
constexpr Glyph kFont[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},
    {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'=', {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00}},
};

struct Rgb {
  std::uint8_t r, g, b;
};
constexpr Rgb kBackground{255, 255, 255};
constexpr Rgb kInk{32, 32, 32};
// Indexed by sign + 1: negative, zero, positive.
constexpr Rgb kSignColour[3] = {{215, 48, 39}, {160, 160, 160}, {49, 104, 178}};

constexpr int kMargin = 8, kGap = 16, kCaptionHeight = 7;
constexpr int kWidth = 2 * kMargin + 2 * kGridSize + kGap;
constexpr int kHeight = 3 * kMargin + kCaptionHeight + kGridSize;

class Image {
 public:
  Image() : pixels_(static_cast<size_t>(kWidth) * kHeight, kBackground) {}
  void Set(int x, int y, Rgb colour) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) pixels_[Index(x, y)] = colour;
  }
  const std::uint8_t* Row(int y) const {
    return reinterpret_cast<const std::uint8_t*>(&pixels_[Index(0, y)]);
  }

  void Text(int x, int y, const std::string& text) {
    for (char c : text) {
      const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      for (const Glyph& glyph : kFont) {
        if (glyph.c != upper) continue;
        for (int row = 0; row < 7; ++row) {
          for (int column = 0; column < 5; ++column) {
            if ((glyph.rows[row] >> (4 - column)) & 1) Set(x + column, y + row, kInk);
          }
        }
      }
      x += 6;
    }
  }

 private:
  static size_t Index(int x, int y) { return static_cast<size_t>(y) * kWidth + x; }
  std::vector<Rgb> pixels_;
};

Image Render(const SignGrids& grids) {
  static_assert(sizeof(Rgb) == 3, "pixels are packed RGB");
  Image image;
  const int top = 2 * kMargin + kCaptionHeight;
  const std::vector<int>* panels[2] = {&grids.plainDouble, &grids.filtered};
  for (int panel = 0; panel < 2; ++panel) {
    const int left = kMargin + panel * (kGridSize + kGap);
    for (int j = 0; j < kGridSize; ++j) {
      for (int i = 0; i < kGridSize; ++i) {
        const int sign = (*panels[panel])[static_cast<size_t>(j) * kGridSize + i];
        image.Set(left + i, top + kGridSize - 1 - j, kSignColour[sign + 1]);
      }
    }
  }
  image.Text(kMargin, kMargin,
             "Left: plain double, " + std::to_string(grids.wrongInDouble) +
                 " wrong signs. Right: filtered, " + std::to_string(grids.wrongInFiltered) +
                 " wrong. Red -1, grey 0, blue +1");
  return image;
}

// "WHAT: the system's reason", or WHAT alone where errno held none.
std::string WithReason(const char* what, int error) {
  return error != 0 ? std::string(what) + ": " + std::strerror(error) : what;
}

// libpng reports an error by a longjmp back here; no local of this function
// changes after the setjmp, so none is lost.
bool WriteRows(png_structp png, png_infop info, std::FILE* file, const Image& image) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < kHeight; ++y) png_write_row(png, image.Row(y));
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::string WritePicture(const SignGrids& grids, const std::string& path) {
  const Image image = Render(grids);
  const bool toStandardOutput = path == "-";
#if defined(_WIN32)
  // Bytes as they are: in text mode every 0x0A would become 0x0D 0x0A.
  if (toStandardOutput) _setmode(_fileno(stdout), _O_BINARY);
#endif
  errno = 0;
  std::FILE* file = toStandardOutput ? stdout : std::fopen(path.c_str(), "wb");
  if (file == nullptr) return WithReason("cannot open for writing", errno);
  errno = 0;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  const bool written = info != nullptr && WriteRows(png, info, file, image);
  png_destroy_write_struct(&png, &info);
  // Buffered: a full disk may show only in the last flush, or in the error
  // flag of an earlier write. Standard output stays open for the program.
  const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
  const int writeError = errno;
  const bool closed = toStandardOutput || std::fclose(file) == 0;
  if (written && flushed && closed) return "";
  const int error = writeError != 0 ? writeError : errno;
  if (toStandardOutput) std::clearerr(stdout);  // reported once, by the caller
  return WithReason("cannot write the PNG", error);
}
#else
std::string WritePicture(const SignGrids&, const std::string&) {
  return "this build has no PNG support (libpng was not found)";
}
#endif

}  // namespace nuxexp_examples
