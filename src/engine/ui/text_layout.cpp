/*
 * Breaks text into lines, finds the largest permitted size at which they fit a box, and hands the
 * lines to the draw list. LayOutText drives one Breaker through several trial runs, all writing to
 * the same caller-owned vector, so the last run must be the one whose size is reported. Lines are
 * byte ranges into the text plus a width, which means AddTextLines needs the same text and the fit
 * that came with them.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>

#include "engine/ui/font_metrics.h"

namespace lf {

namespace {

// A size computed from the room can round to a width a hair above it; without this margin such a
// line would count as too wide.
constexpr float kSlack = 0.01f;  // rounding room, in the box's units
// Ten halvings narrow the range 1024 times: from 29 to 48 the result is within 0.02 of the limit.
constexpr int kSearchSteps = 10;

// One pass of the rule at one size: the lines, whether they fit, whether a word was broken.
class Breaker {
  public:
    // The text, rule and lines are held by reference or view, so they must outlive the breaker.
    Breaker(const FontMetrics& fonts, std::string_view text, const TextRule& rule, float width,
            float height, std::vector<TextLine>& lines)
        : face_(fonts.face(rule.bold)),
          text_(text),
          rule_(rule),
          width_(width),
          height_(height),
          lines_(lines) {}

    // Lays out at `size`; with `breakWords`, a word wider than the box is split between
    // letters. Returns whether everything fits.
    bool Run(float size, bool breakWords) {
        lines_.clear();
        broke_ = false;
        size_ = size;
        const float room = width_ - 2.0f * rule_.outline;
        bool fits = true;
        std::size_t from = 0;
        for (;;) {
            const std::size_t nl = text_.find('\n', from);
            const std::size_t end = nl == std::string_view::npos ? text_.size() : nl;
            // Paragraph stands before the && so that it still runs after an earlier misfit;
            // otherwise later paragraphs would be missing from lines_.
            fits = Paragraph(from, end, room, breakWords) && fits;
            if (nl == std::string_view::npos) break;
            // A newline at the very end leads to one more, empty paragraph, and empty text also
            // yields one empty line.
            from = nl + 1;
        }
        return fits && TextBlockHeight(static_cast<int>(lines_.size()), size) <= height_ + kSlack;
    }
    bool broke() const { return broke_; }

    float Widest() const {
        float w = 0;
        for (const TextLine& l : lines_) w = std::max(w, l.width);
        return w;
    }

  private:
    float Width(std::size_t b, std::size_t e) const {
        float w = 0;
        for (std::size_t at = b; at < e;) w += face_.Advance(NextCodePoint(text_, at));
        return w * size_;
    }
    void Push(std::size_t b, std::size_t e) {
        lines_.push_back(
            {static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(e), Width(b, e)});
    }

    bool Paragraph(std::size_t b, std::size_t e, float room, bool breakWords) {
        if (!rule_.wrap) {
            Push(b, e);
            return lines_.back().width <= room + kSlack;
        }
        // Greedy: as many words on a line as fit, breaking at spaces.
        bool fits = true;
        std::size_t lineStart = b;
        while (lineStart < e && text_[lineStart] == ' ') ++lineStart;
        // A paragraph of nothing but spaces still takes up a line, so blank lines keep their
        // height.
        if (lineStart >= e) {
            Push(b, b);
            return true;
        }
        while (lineStart < e) {
            std::size_t lineEnd = lineStart;  // end of the last word that fits
            std::size_t at = lineStart;
            while (at < e) {
                std::size_t wordEnd = at;
                while (wordEnd < e && text_[wordEnd] != ' ') ++wordEnd;
                // The first word is taken whatever its width, so each line holds at least one word
                // and the outer loop moves on.
                if (lineEnd != lineStart && Width(lineStart, wordEnd) > room + kSlack) break;
                lineEnd = wordEnd;
                at = wordEnd;
                while (at < e && text_[at] == ' ') ++at;
                if (Width(lineStart, lineEnd) > room + kSlack) break;  // one word too wide
            }
            if (Width(lineStart, lineEnd) > room + kSlack) {
                fits = false;
                // Without breakWords the wide word stays whole and the run only reports the
                // misfit. With it, the rest of the word starts the next line.
                if (breakWords) lineEnd = SplitWord(lineStart, lineEnd, room);
            }
            Push(lineStart, lineEnd);
            lineStart = lineEnd;
            while (lineStart < e && text_[lineStart] == ' ') ++lineStart;
        }
        return fits;
    }

    // The longest start of [b, e) that fits, at least one letter.
    std::size_t SplitWord(std::size_t b, std::size_t e, float room) {
        std::size_t at = b, last = b;
        float w = 0;
        while (at < e) {
            std::size_t next = at;
            w += face_.Advance(NextCodePoint(text_, next)) * size_;
            // The first letter is accepted even when it is wider than the room; an empty piece
            // would keep Paragraph looping forever.
            if (w > room + kSlack && last != b) break;
            last = next;
            at = next;
        }
        if (last < e) broke_ = true;
        return last;
    }

    const FontFace& face_;
    std::string_view text_;
    const TextRule& rule_;
    float width_, height_;
    std::vector<TextLine>& lines_;
    float size_ = 0;
    bool broke_ = false;
};

// The breaker's last run must have been at this size, since the widest line and the broken-word
// flag come from it.
TextFit Result(const Breaker& b, float size, const std::vector<TextLine>& lines, bool fits) {
    TextFit f;
    f.size = size;
    f.lines = static_cast<int>(lines.size());
    f.width = b.Widest();
    f.height = TextBlockHeight(f.lines, size);
    f.fits = fits;
    f.brokeWord = b.broke();
    return f;
}

}  // namespace

TextFit LayOutText(const FontMetrics& fonts, std::string_view text, float boxWidth, float boxHeight,
                   const TextRule& rule, std::vector<TextLine>& lines) {
    Breaker b(fonts, text, rule, boxWidth, boxHeight, lines);
    const float top = std::max(rule.size, 0.0f);
    // A floor above the asked size is lowered to it, so text is not enlarged to reach its minimum.
    const float floor = std::min(std::max(rule.minSize, 0.0f), top);
    if (b.Run(top, false)) return Result(b, top, lines, true);

    if (!rule.wrap) {
        // Widths and heights grow in step with the size: the largest that fits comes straight.
        const float room = boxWidth - 2.0f * rule.outline;
        const float widest = b.Widest() / top;
        const int count = static_cast<int>(lines.size());
        float size = top;
        if (widest > 0) size = std::min(size, room / widest);
        size = std::min(size, boxHeight / TextBlockHeight(count, 1.0f));
        if (size >= floor && size > 0) {
            // The lines still hold widths measured at the top size, so they are laid out again.
            b.Run(size, false);
            return Result(b, size, lines, true);
        }
        b.Run(floor, false);
        return Result(b, floor, lines, false);
    }

    if (!b.Run(floor, false)) {
        // Breaking words is the last resort, and the result counts as a misfit even if the broken
        // lines now stay inside the box.
        b.Run(floor, true);
        return Result(b, floor, lines, false);
    }
    float lo = floor, hi = top;  // lo fits, hi does not
    for (int i = 0; i < kSearchSteps; ++i) {
        const float mid = (lo + hi) * 0.5f;
        (b.Run(mid, false) ? lo : hi) = mid;
    }
    // The last trial may have been a size that failed, so the lines are rebuilt for lo.
    b.Run(lo, false);
    return Result(b, lo, lines, true);
}

void AddTextLines(UiDrawList& list, Rect box, std::string_view text,
                  std::span<const TextLine> lines, const TextFit& fit, float alignX, float alignY,
                  Color32 color, const UiDrawList::TextStyle& style) {
    const float o = style.outlineWidth;
    // When the block is taller than the box the difference is negative, so centred text sticks out
    // equally at top and bottom.
    float y = box.yMin() + (box.height - fit.height) * alignY;
    for (const TextLine& l : lines) {
        // In a 200 wide box with outline 2, a centred line of width 96 starts at 2 + (200 - 4 -
        // 96) * 0.5 = 52 from the left.
        const float x = box.xMin() + o + (box.width - 2.0f * o - l.width) * alignX;
        if (l.end > l.begin)
            list.AddText(x, y, x + l.width, y + fit.size, text.substr(l.begin, l.end - l.begin),
                         color, style);
        y += fit.size * kLineSpacing;
    }
}

}  // namespace lf
