/*
 * Takes an SVG from template text to pixels in three steps that callers run in order:
 * ExpandTemplate fills in variables, ExpandFontText replaces <ftext> elements by outlines, and
 * RenderSvgInto draws the result into one cell of a larger picture. Since the outlines come
 * straight from the given font file, an <ftext> does not depend on the fonts installed on the
 * machine. Font faces are cached per thread, which lets several threads expand texts at once. Each
 * step returns false and sets error on failure.
 */
#include "Svg.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>

bool ExpandTemplate(const std::string& in, const Vars& vars, std::string* out, std::string* error) {
    out->clear();
    size_t pos = 0;
    while (true) {
        // The search runs over the input only, so a value that itself contains "${" is inserted as
        // it stands and not expanded again.
        size_t open = in.find("${", pos);
        if (open == std::string::npos) break;
        size_t close = in.find('}', open);
        if (close == std::string::npos) {
            *error = "unclosed ${";
            return false;
        }
        out->append(in, pos, open - pos);
        std::string name = in.substr(open + 2, close - open - 2);
        auto it = vars.find(name);
        if (it == vars.end()) {
            *error = "no value for ${" + name + "}";
            return false;
        }
        out->append(it->second);
        pos = close + 1;
    }
    // Copies what follows the last variable, or the whole input if there was none.
    out->append(in, pos, std::string::npos);
    return true;
}

namespace {

// Writes a coordinate with at most two decimals: 1.5 gives "1.5" and 3 gives "3". to_chars ignores
// the locale, so the separator is a point, as SVG needs. The fixed format guarantees that point,
// which stops the zero stripping: "10.00" becomes "10", not "1".
std::string Num(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, std::round(v * 100.0) / 100.0,
                           std::chars_format::fixed, 2);
    std::string s(buf, r.ptr);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // Small negative values round to minus zero: -0.001 arrives here as "-0".
    if (s == "-0") s = "0";
    return s;
}

// Decodes UTF-8 and the five XML entities into code points.
bool DecodeText(const std::string& s, std::vector<unsigned>* cps) {
    static const std::map<std::string, unsigned> entities = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '&') {
            size_t semi = s.find(';', i);
            // An '&' must begin one of the five named entities. Numeric references such as "&#65;"
            // make the whole text fail.
            if (semi == std::string::npos) return false;
            auto it = entities.find(s.substr(i + 1, semi - i - 1));
            if (it == entities.end()) return false;
            cps->push_back(it->second);
            i = semi + 1;
            continue;
        }
        // The top bits of the lead byte give the number of bytes that follow: 110 one, 1110 two,
        // 11110 three. A stray continuation byte gives -1 and is refused.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) return false;
        // Strips the length bits from the lead byte: the mask is 0x1F for one extra byte and 0x0F
        // for two. C3 A9 gives 3, then 3 << 6 | 0x29 = 233.
        unsigned cp = extra == 0 ? c : c & (0x3Fu >> extra);
        for (int k = 1; k <= extra; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
        cps->push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// State behind the four outline callbacks below. FreeType passes it back as the user pointer, and
// each callback appends one SVG path command to d, which the caller owns.
struct OutlineSink {
    std::string* d;
    double ox, oy;  // pen position in SVG pixels (baseline)
    // Outline units are 1/64 pixel with y pointing up, while y in SVG points down, hence the
    // minus. With the pen at (10, 20), the point (96, 64) becomes "11.5,19".
    void Point(const FT_Vector* v) {
        *d += Num(ox + v->x / 64.0) + "," + Num(oy - v->y / 64.0);
    }
};

int MoveTo(const FT_Vector* to, void* user) {
    auto* s = static_cast<OutlineSink*>(user);
    *s->d += "M";
    s->Point(to);
    // Zero tells FreeType to go on; any other value would end the decomposition. The same holds
    // for the other callbacks.
    return 0;
}
int LineTo(const FT_Vector* to, void* user) {
    auto* s = static_cast<OutlineSink*>(user);
    *s->d += "L";
    s->Point(to);
    return 0;
}
// FreeType's conic curves are quadratic Béziers with one control point, which is the Q command in
// SVG.
int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
    auto* s = static_cast<OutlineSink*>(user);
    *s->d += "Q";
    s->Point(c);
    *s->d += " ";
    s->Point(to);
    return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* s = static_cast<OutlineSink*>(user);
    *s->d += "C";
    s->Point(c1);
    *s->d += " ";
    s->Point(c2);
    *s->d += " ";
    s->Point(to);
    return 0;
}

// Owns a FreeType library and the faces opened with it, keyed by path. Callers borrow the faces
// and must not free them.
struct FtLibrary {
    FT_Library lib = nullptr;
    std::map<std::string, FT_Face> faces;
    FtLibrary() { FT_Init_FreeType(&lib); }
    ~FtLibrary() {
        // The faces belong to the library, so they are released before it.
        for (auto& [k, f] : faces) FT_Done_Face(f);
        FT_Done_FreeType(lib);
    }
    FT_Face Face(const std::string& path) {
        auto it = faces.find(path);
        if (it != faces.end()) return it->second;
        FT_Face f = nullptr;
        // A failed open is not cached, so the next request for that path tries again.
        if (FT_New_Face(lib, path.c_str(), 0, &f) != 0) return nullptr;
        faces[path] = f;
        return f;
    }
};

// Parses name="value" pairs; keeps their order for copying.
bool ParseAttributes(const std::string& s, std::vector<std::pair<std::string, std::string>>* attrs) {
    size_t i = 0;
    while (true) {
        while (i < s.size() && isspace(static_cast<unsigned char>(s[i]))) ++i;
        // Reaching the end between two pairs is the only successful exit; an empty string gives an
        // empty list.
        if (i >= s.size()) return true;
        size_t eq = s.find('=', i);
        if (eq == std::string::npos || eq + 1 >= s.size()) return false;
        char q = s[eq + 1];
        // The quote must follow the '=' directly. The value then runs to the next quote of the
        // same sort, so the other sort may appear inside it.
        if (q != '"' && q != '\'') return false;
        size_t end = s.find(q, eq + 2);
        if (end == std::string::npos) return false;
        std::string name = s.substr(i, eq - i);
        while (!name.empty() && isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
        attrs->emplace_back(name, s.substr(eq + 2, end - eq - 2));
        i = end + 1;
    }
}

}  // namespace

bool ExpandFontText(const std::string& in, const std::string& fontDir, std::string* out,
                    std::string* error) {
    // BuildRecords calls this from several threads, and a FreeType face must not be used by two at
    // once. Each thread therefore keeps its own library and faces until it ends.
    thread_local FtLibrary ft;
    out->clear();
    size_t pos = 0;
    while (true) {
        size_t open = in.find("<ftext", pos);
        if (open == std::string::npos) break;
        // The first '>' ends the tag, so an attribute value must not contain one. Text between the
        // tags ends at the next "</ftext>"; the elements cannot be nested.
        size_t tagEnd = in.find('>', open);
        size_t close = in.find("</ftext>", open);
        if (tagEnd == std::string::npos || close == std::string::npos || close < tagEnd) {
            *error = "malformed <ftext>";
            return false;
        }
        out->append(in, pos, open - pos);
        std::vector<std::pair<std::string, std::string>> attrs;
        if (!ParseAttributes(in.substr(open + 6, tagEnd - open - 6), &attrs)) {
            *error = "bad attributes in <ftext>";
            return false;
        }
        // Attributes that are not about the text layout, such as fill, are collected in rest and
        // passed on to the <path> in their original order.
        std::string fontFile, anchor = "start", rest;
        double size = 0, x = 0, y = 0, spacing = 0;
        for (auto& [k, v] : attrs) {
            if (k == "font") fontFile = v;
            else if (k == "size") size = std::stod(v);
            else if (k == "x") x = std::stod(v);
            else if (k == "y") y = std::stod(v);
            else if (k == "anchor") anchor = v;
            else if (k == "spacing") spacing = std::stod(v);
            else rest += " " + k + "=\"" + v + "\"";
        }
        FT_Face face = ft.Face(fontDir + "/" + fontFile);
        if (!face || size <= 0) {
            *error = "<ftext>: cannot open font '" + fontFile + "' or no size";
            return false;
        }
        // At 72 dpi one point is one pixel, so size is in SVG pixels. FreeType takes it in 1/64
        // units: 12.5 becomes 800.
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64)), 72, 72);
        std::vector<unsigned> cps;
        if (!DecodeText(in.substr(tagEnd + 1, close - tagEnd - 1), &cps)) {
            *error = "<ftext>: bad text";
            return false;
        }
        // Pass 1: advances with kerning; pass 2: outlines.
        std::vector<double> penX;
        double pen = 0;
        FT_UInt prev = 0;
        for (size_t i = 0; i < cps.size(); ++i) {
            FT_UInt gi = FT_Get_Char_Index(face, cps[i]);
            // prev is 0 before the first glyph and after a character the face lacks, and in both
            // cases there is no pair to kern.
            if (prev && gi && FT_HAS_KERNING(face)) {
                FT_Vector k;
                FT_Get_Kerning(face, prev, gi, FT_KERNING_UNFITTED, &k);
                pen += k.x / 64.0;
            }
            penX.push_back(pen);
            FT_Load_Glyph(face, gi, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
            // The linear advance is an unhinted 16.16 value. Adding it up avoids the drift that
            // rounding each glyph to whole pixels would cause.
            pen += face->glyph->linearHoriAdvance / 65536.0;
            // No spacing after the last glyph, so pen ends as the width used for anchoring. Three
            // glyphs of advance 10 with spacing 2 give 34, and "middle" shifts them by -17.
            if (i + 1 < cps.size()) pen += spacing;
            prev = gi;
        }
        double shift = anchor == "middle" ? -pen / 2 : anchor == "end" ? -pen : 0;
        std::string d;
        FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
        // The shift is known only after the full width has been measured, hence a second pass. It
        // walks the same code points, so penX[i] belongs to glyph i.
        for (size_t i = 0; i < cps.size(); ++i) {
            FT_UInt gi = FT_Get_Char_Index(face, cps[i]);
            if (FT_Load_Glyph(face, gi, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
            OutlineSink sink{&d, x + shift + penX[i], y};
            FT_Outline_Decompose(&face->glyph->outline, &funcs, &sink);
            // A space adds no outline, so d may still end in the Z of the glyph before it, or be
            // empty; neither gets another Z.
            if (!d.empty() && d.back() != 'Z') d += "Z";
        }
        *out += "<path d=\"" + d + "\"" + rest + "/>";
        // Continues after the closing tag, which is 8 characters long.
        pos = close + 8;
    }
    out->append(in, pos, std::string::npos);
    return true;
}

// Draws into the w by h cell whose top left corner is (x, y), replacing its pixels without
// blending. The cell must lie within target. If parsing or rendering fails, target is left
// untouched.
bool RenderSvgInto(const std::string& svg, Pixels* target, int x, int y, int w, int h,
                   std::string* error) {
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()),
                                                   svg.size(), &err);
    if (!handle) {
        *error = std::string("SVG: ") + (err ? err->message : "unreadable");
        if (err) g_error_free(err);
        return false;
    }
    // Makes physical units follow the CSS rule that one inch is 96 pixels.
    rsvg_handle_set_dpi(handle, 96.0);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    // The document is fitted to the cell, so the same SVG can be drawn into cells of different
    // sizes, as the double-size entries require.
    RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
    if (!ok) {
        *error = std::string("SVG render: ") + (err ? err->message : "failed");
        if (err) g_error_free(err);
    }
    cairo_destroy(cr);
    g_object_unref(handle);
    if (ok) {
        // cairo may hold back drawing; the flush makes it complete before the pixels are read
        // directly.
        cairo_surface_flush(surface);
        const unsigned char* src = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        for (int row = 0; row < h; ++row) {
            // Rows are found through the stride, which cairo chooses and which need not equal w *
            // 4.
            const auto* s = reinterpret_cast<const std::uint32_t*>(src + row * stride);
            std::uint8_t* d = &target->Rgba[(static_cast<size_t>(y + row) * target->W + x) * 4];
            for (int col = 0; col < w; ++col, d += 4) {
                std::uint32_t p = s[col];  // premultiplied ARGB in native order
                unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
                // Full transparency has no colour to recover, and the division below would be by
                // zero.
                if (a == 0) {
                    d[0] = d[1] = d[2] = d[3] = 0;
                } else {
                    // Turns premultiplied colour into straight colour, and a / 2 makes the
                    // division round to nearest. With r = 64 and a = 128 this is (16320 + 64) /
                    // 128 = 128.
                    d[0] = static_cast<std::uint8_t>((r * 255 + a / 2) / a);
                    d[1] = static_cast<std::uint8_t>((g * 255 + a / 2) / a);
                    d[2] = static_cast<std::uint8_t>((b * 255 + a / 2) / a);
                    d[3] = static_cast<std::uint8_t>(a);
                }
            }
        }
    }
    // Reached after success and after a render error alike, so the surface is released on both
    // paths.
    cairo_surface_destroy(surface);
    return ok;
}
