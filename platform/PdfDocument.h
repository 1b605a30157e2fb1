#pragma once
#include <memory>
#include <string>

// A PDF drawn in points (1/72 inch) from the top left of each page, with lines, filled
// rectangles and text in shades of grey. It draws with cairo, which is loaded the first
// time a document is made: a game that never prints never maps the library.
class PdfDocument {
public:
    enum class Align { Left, Centre, Right };

    // Pages of width x height points. When cairo cannot be loaded or the surface
    // cannot be made, Ok() is false and Error() says why; drawing then does nothing.
    PdfDocument(double width, double height);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    bool Ok() const { return Error_.empty(); }
    const std::string& Error() const { return Error_; }

    // The document's title and creating program, shown by PDF viewers (UTF-8).
    void SetInfo(const std::string& title, const std::string& creator);

    // Grey: 0 black, 1 white. A line's ends are square, so lines meet without notches.
    void Line(double x1, double y1, double x2, double y2, double width, double grey);
    void FillRect(double x, double y, double w, double h, double grey);
    // UTF-8 text in DejaVu Sans (bold or book) of `size` points; y is the baseline.
    void Text(const std::string& text, double x, double y, double size, bool bold, double grey,
              Align align = Align::Left);
    // The same, its ink centred on (cx, cy): a digit in a cell.
    void CentredText(const std::string& text, double cx, double cy, double size, bool bold, double grey);
    double TextWidth(const std::string& text, double size, bool bold);
    // Ends the page; drawing goes on on a new one.
    void EndPage();
    // Ends the document (an unfinished page counts) and hands over its bytes; false with
    // Error() set when cairo failed anywhere. Drawing after it does nothing.
    bool Finish(std::string& pdf);

private:
    // Made, not failed and not finished.
    bool Drawing() const;
    struct Impl;
    std::unique_ptr<Impl> I;
    std::string Error_;
    bool PageDrawn = false;
};
