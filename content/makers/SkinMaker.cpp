// Build-time program: draws the default skin's sprites and masks from a readable list of recipes.
//
// Usage: vantrel_skinmaker RECIPES OUTPUT_FOLDER
// The recipe file has one section per sprite folder ("[tileset]", "[sprites]", ...) and one line per
// sprite, "name = op args | op args ...", in load order. A name starting with '!' is drawn but not
// listed in the folder's load.kep (pictures read by file name). Colours are RRGGBB or AARRGGBB.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "PixelFont.h"

namespace fs = std::filesystem;

namespace {

// One sprite line, parsed but not yet drawn. The line number is kept because drawing starts after
// the whole file is read, and errors in the operations must still point at their source.
struct TRecipe {
  std::string name;
  bool listed = true;
  std::string ops;
  int line = 0;
};

// Recipes keep their file order, which becomes the order of names in load.kep.
struct TSection {
  std::string folder;
  std::vector<TRecipe> recipes;
};

[[noreturn]] void Fail(const std::string& file, int line, const std::string& what) {
  std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, what.c_str());
  std::exit(1);
}

// Dropping '\r' makes recipe files with Windows line ends parse like the others. A string of
// blanks only comes back empty.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Draws one 32 x 32 sprite. It starts fully transparent and the operations paint over each other
// from left to right. The recipe's file and line are held only so that a bad argument can be
// reported where it was written.
class TCanvas {
 public:
  TCanvas(const std::string& file, int line, const std::string& name)
      : image(32, 32, QImage::Format_ARGB32), file(file), line(line) {
    image.fill(Qt::transparent);
    // The sprite name is hashed into the seed, so "dots" gives the same pattern on every run and
    // differs between names. Renaming a sprite can therefore move its dots.
    seed = 2166136261u;
    for (char c : name) seed = (seed ^ static_cast<uint8_t>(c)) * 16777619u;
  }

  // The split at '|' comes before any operation is looked at, so a text or label cannot contain
  // that character.
  void Run(const std::string& ops) {
    std::stringstream all(ops);
    std::string op;
    while (std::getline(all, op, '|')) Apply(Trim(op));
  }

  const QImage& Image() const { return image; }

 private:
  // Six digits are opaque; eight carry the alpha in front, so 80FF0000 is red with alpha 128. The
  // length is checked too, because a shorter hex number would otherwise convert without an error.
  QColor Colour(const std::string& hex) {
    bool ok = false;
    const uint32_t v = QString::fromStdString(hex).toUInt(&ok, 16);
    if (!ok || (hex.size() != 6 && hex.size() != 8)) Fail(file, line, "bad colour \"" + hex + "\"");
    const int alpha = hex.size() == 8 ? static_cast<int>(v >> 24) : 255;
    return QColor(static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>(v & 0xFF), alpha);
  }

  // Consumes the next word of the operation, so the order of calls is the order of arguments in
  // the recipe.
  int Int(std::istringstream& in, const char* what) {
    int v = 0;
    if (!(in >> v)) Fail(file, line, std::string("expected ") + what);
    return v;
  }

  QColor ColourArg(std::istringstream& in) {
    std::string hex;
    if (!(in >> hex)) Fail(file, line, "expected a colour");
    return Colour(hex);
  }

  // The low bits of such a generator repeat after short cycles, and the caller's "% 32" would use
  // just those. The shift drops the lowest eight.
  uint32_t Next() {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  }

  // Shapes may run over the edge, as whatever falls outside is dropped here. The colour replaces
  // the old pixel together with its alpha; nothing is blended.
  void Pixel(int x, int y, const QColor& c) {
    if (x >= 0 && y >= 0 && x < 32 && y < 32) image.setPixelColor(x, y, c);
  }

  void Rect(int x, int y, int w, int h, const QColor& c) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) Pixel(i, j, c);
  }

  // A glyph is 5 columns wide and the pen moves 6, both times the scale, which leaves a one-column
  // gap. A space may lack a glyph and then just moves the pen.
  void Text(int x, int y, int scale, const QColor& c, const std::string& text) {
    for (char ch : text) {
      const auto* glyph = PixelGlyph(ch);
      if (ch != ' ' && !glyph) Fail(file, line, std::string("no glyph for '") + ch + "'");
      if (glyph)
        for (int row = 0; row < 7; ++row)
          for (int col = 0; col < 5; ++col)
            if (((*glyph)[row] >> (4 - col)) & 1) Rect(x + col * scale, y + row * scale, scale, scale, c);
      x += 6 * scale;
    }
  }

  // A painter is opened for every operation. Branches that write pixels through Rect, Pixel or
  // Text end it first, since those go straight into the same image. Painter shapes blend a
  // translucent colour over what is there, while the pixel helpers overwrite it.
  void Apply(const std::string& op) {
    if (op.empty()) return;
    std::istringstream in(op);
    std::string verb;
    in >> verb;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    if (verb == "fill") {
      p.end();
      Rect(0, 0, 32, 32, ColourArg(in));
    } else if (verb == "rect") {
      // Separate declarators are evaluated left to right, so the numbers are read in recipe order.
      // As arguments of a single call, their order would not be guaranteed.
      const int x = Int(in, "x"), y = Int(in, "y"), w = Int(in, "width"), h = Int(in, "height");
      p.end();
      Rect(x, y, w, h, ColourArg(in));
    } else if (verb == "frame") {
      const int x = Int(in, "x"), y = Int(in, "y"), w = Int(in, "width"), h = Int(in, "height");
      const QColor c = ColourArg(in);
      p.end();
      // The border lies inside the given box: "frame 0 0 32 32" paints rows and columns 0 and 31.
      Rect(x, y, w, 1, c);
      Rect(x, y + h - 1, w, 1, c);
      Rect(x, y, 1, h, c);
      Rect(x + w - 1, y, 1, h, c);
    } else if (verb == "oval") {
      const int x = Int(in, "x"), y = Int(in, "y"), w = Int(in, "width"), h = Int(in, "height");
      p.setBrush(ColourArg(in));
      p.drawEllipse(x, y, w, h);
    } else if (verb == "line") {
      const int x1 = Int(in, "x1"), y1 = Int(in, "y1"), x2 = Int(in, "x2"), y2 = Int(in, "y2");
      const QColor c = ColourArg(in);
      // Without a width in the recipe, the read fails before storing anything and this 1 stays.
      int width = 1;
      in >> width;
      p.setPen(QPen(c, width, Qt::SolidLine, Qt::SquareCap));
      p.drawLine(x1, y1, x2, y2);
    } else if (verb == "poly") {
      const QColor c = ColourArg(in);
      QPolygon poly;
      // Points run to the end of the operation, which is why the colour comes first. A last x
      // without its y adds no point.
      int x = 0, y = 0;
      while (in >> x >> y) poly << QPoint(x, y);
      if (poly.size() < 3) Fail(file, line, "poly needs three points");
      p.setBrush(c);
      p.drawPolygon(poly);
    } else if (verb == "dots") {
      const QColor c = ColourArg(in);
      const int count = Int(in, "count");
      p.end();
      // The seed runs on between operations, so a second "dots" in one sprite continues the
      // sequence. Two dots can hit the same pixel, so count is an upper limit.
      for (int k = 0; k < count; ++k) {
        const int x = static_cast<int>(Next() % 32);
        const int y = static_cast<int>(Next() % 32);
        Pixel(x, y, c);
      }
    } else if (verb == "bricks") {
      const QColor c = ColourArg(in);
      p.end();
      // Courses are 8 rows high and every other one is shifted by half a brick: upright joints at
      // 0, 8, 16, 24 in the first, at 4, 12, 20, 28 in the second.
      for (int y = 0; y < 32; y += 8) {
        Rect(0, y, 32, 1, c);
        for (int x = (y / 8) % 2 ? 4 : 0; x < 32; x += 8) Rect(x, y, 1, 8, c);
      }
    } else if (verb == "person") {
      const QColor body = ColourArg(in), skin = ColourArg(in), legs = ColourArg(in);
      p.end();
      // The legs go first because the body, rows 12 to 22, covers their top row.
      Rect(11, 22, 4, 9, legs);
      Rect(17, 22, 4, 9, legs);
      Rect(10, 12, 12, 11, body);
      Rect(7, 13, 3, 9, body);
      Rect(22, 13, 3, 9, body);
      Rect(7, 22, 3, 2, skin);
      Rect(22, 22, 3, 2, skin);
      // The first painter has ended, so the round head needs a new one. It fills rows 2 to 11,
      // right above the body.
      QPainter q(&image);
      q.setRenderHint(QPainter::Antialiasing, false);
      q.setPen(Qt::NoPen);
      q.setBrush(skin);
      q.drawEllipse(11, 2, 10, 10);
    } else if (verb == "text" || verb == "text2") {
      const int x = Int(in, "x"), y = Int(in, "y");
      const QColor c = ColourArg(in);
      std::string rest;
      std::getline(in, rest);
      p.end();
      Text(x, y, verb == "text2" ? 2 : 1, c, Trim(rest));
    } else if (verb == "label") {
      const QColor c = ColourArg(in);
      std::string rest;
      std::getline(in, rest);
      rest = Trim(rest);
      p.end();
      // Up to two characters fit at double size. The width leaves out the gap after the last one:
      // "AB" is 2 * 12 - 2 = 22 wide and starts at x = 5. At single size five characters take 29
      // pixels; longer labels are clipped at the edges.
      const int scale = rest.size() * 12 <= 32 ? 2 : 1;
      const int width = static_cast<int>(rest.size()) * 6 * scale - scale;
      Text((32 - width) / 2, (32 - 7 * scale) / 2, scale, c, rest);
    } else {
      Fail(file, line, "unknown drawing operation \"" + verb + "\"");
    }
  }

  QImage image;
  std::string file;
  int line;
  uint32_t seed;
};

void SaveBmp(const QImage& image, const fs::path& path) {
  if (!image.save(QString::fromStdString(path.string()), "BMP")) {
    std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
    std::exit(1);
  }
}

// The picture: colours over black, opaque.
QImage Picture(const QImage& drawn) {
  QImage out(drawn.size(), QImage::Format_RGB32);
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) {
      const QColor c = drawn.pixelColor(x, y);
      // A partly transparent pixel keeps its full colour here, so 80FF0000 is stored as plain
      // FF0000. Its strength survives only in the mask.
      out.setPixelColor(x, y, c.alpha() == 0 ? QColor(0, 0, 0) : QColor(c.red(), c.green(), c.blue()));
    }
  return out;
}

// The grey mask: brightness is the alpha.
QImage Mask(const QImage& drawn) {
  QImage out(drawn.size(), QImage::Format_RGB32);
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) {
      const int a = drawn.pixelColor(x, y).alpha();
      out.setPixelColor(x, y, QColor(a, a, a));
    }
  return out;
}

// Read as a mask in the sense of Mask, 255 is opaque everywhere.
QImage Uniform(int grey) {
  QImage out(32, 32, QImage::Format_RGB32);
  out.fill(QColor(grey, grey, grey));
  return out;
}

// Smoke masks: a soft cloud whose density falls from mask a (thickest) to mask e (thinnest).
QImage SmokeMask(int peak) {
  QImage out(32, 32, QImage::Format_RGB32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // The centre lies between pixels 15 and 16, which keeps the cloud symmetric. With peak 255
      // the four middle pixels get 254 and the corners 15.
      const double dx = (x - 15.5) / 16.0, dy = (y - 15.5) / 16.0;
      double f = 1.0 - 0.5 * (dx * dx + dy * dy);
      if (f < 0) f = 0;
      const int g = static_cast<int>(peak * f);
      out.setPixelColor(x, y, QColor(g, g, g));
    }
  return out;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s RECIPES OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string recipeFile = argv[1];
  const fs::path out = argv[2];
  std::ifstream in(recipeFile);
  if (!in) Fail(recipeFile, 0, "cannot open");

  // The whole file is parsed before anything is drawn, so a malformed line stops the program
  // before it writes a file. Errors inside an operation show up later, when earlier sprites may
  // already be on disk.
  std::vector<TSection> sections;
  std::string text;
  int lineNo = 0;
  while (std::getline(in, text)) {
    ++lineNo;
    const std::string line = Trim(text);
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']') Fail(recipeFile, lineNo, "bad section");
      sections.push_back({line.substr(1, line.size() - 2), {}});
      continue;
    }
    if (sections.empty()) Fail(recipeFile, lineNo, "recipe before the first section");
    // Only the first '=' separates, so later ones can appear in a text.
    const auto eq = line.find('=');
    if (eq == std::string::npos) Fail(recipeFile, lineNo, "expected \"name = operations\"");
    TRecipe r;
    r.name = Trim(line.substr(0, eq));
    r.ops = Trim(line.substr(eq + 1));
    r.line = lineNo;
    // The mark is removed before drawing, so it reaches neither the file name nor the dot seed.
    if (!r.name.empty() && r.name[0] == '!') {
      r.listed = false;
      r.name.erase(0, 1);
    }
    if (r.name.empty()) Fail(recipeFile, lineNo, "empty sprite name");
    sections.back().recipes.push_back(r);
  }

  // Also serves as the list of accepted folders; the value tells whether sprites there come with a
  // mask.
  static const std::map<std::string, bool> masked = {{"tileset", false}, {"sprites", true}, {"activators", true},
                                                     {"items", true},    {"effect", true},   {"ui", true},
                                                     {"smoke", true}};
  for (const TSection& section : sections) {
    if (!masked.count(section.folder)) Fail(recipeFile, 0, "unknown sprite folder \"" + section.folder + "\"");
    const fs::path folder = out / section.folder;
    fs::create_directories(folder);
    std::string list;
    for (const TRecipe& r : section.recipes) {
      TCanvas canvas(recipeFile, r.line, r.name);
      canvas.Run(r.ops);
      SaveBmp(Picture(canvas.Image()), folder / (r.name + ".bmp"));
      // Smoke pictures get no mask of their own, as they share the five density masks written
      // below.
      if (masked.at(section.folder) && section.folder != "smoke") SaveBmp(Mask(canvas.Image()), folder / (r.name + "a.bmp"));
      if (r.listed) list += r.name + "\r\n";
    }
    // These masks are computed, not drawn from recipes. The continue also means that the smoke
    // folder gets no load.kep.
    if (section.folder == "smoke") {
      const int peaks[] = {255, 200, 150, 100, 50};
      const char* suffix[] = {"a", "b", "c", "d", "e"};
      for (int i = 0; i < 5; ++i) SaveBmp(SmokeMask(peaks[i]), folder / (std::string("smoke") + suffix[i] + ".bmp"));
      continue;
    }
    if (section.folder == "items" || section.folder == "effect") SaveBmp(Uniform(255), folder / "alpha.bmp");
    // Binary mode keeps the "\r\n" ends byte for byte on every platform. Opening truncates, so a
    // repeated section would replace the earlier list.
    std::ofstream listFile(folder / "load.kep", std::ios::binary);
    listFile << list;
  }
  return 0;
}
