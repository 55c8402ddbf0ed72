/*
 * Joins the editing rules to a button's area and a label. Each change goes to the TextEditing
 * buffer first, then updateLabel redraws the prefix, text and caret. shownText_ is the value
 * outside an edit: it seeds the buffer, takes the result on confirm and is untouched by cancel.
 * The TextFields object hears of each field's creation, edits and destruction, so it must outlive
 * them.
 */
#include "engine/ui/text_field.h"

#include <algorithm>
#include <utility>

#include "engine/scene/display.h"
#include "engine/ui/button.h"
#include "engine/ui/text_fields.h"

namespace engine {

namespace {

constexpr const char* kCaret = "|";
constexpr float kLabelMargin = 6;  // content units kept free at each end of the field

}  // namespace

TextField::TextField(TextFields& fields, std::shared_ptr<Button> button, std::shared_ptr<Text> label,
                     TextFieldOptions options)
    : fields_(fields),
      button_(std::move(button)),
      label_(std::move(label)),
      options_(std::move(options)),
      editing_(options_.limits) {
    fields_.added();
}

TextField::~TextField() { fields_.removed(*this); }

const std::string& TextField::id() const { return button_->id(); }

// During an edit the new prefix shows at once, but the text stays out of sight: a cancel reveals
// it and a confirm overwrites it.
void TextField::show(const std::string& prefix, const std::string& text) {
    prefix_ = prefix;
    shownText_ = text;
    updateLabel();
}

void TextField::beginEditing() {
    if (editing()) return;
    editing_.begin(shownText_);
    fields_.began(*this);
    updateLabel();
}

void TextField::type(std::string_view typed) {
    if (!editing()) return;
    if (editing_.type(typed)) updateLabel();
}

void TextField::backspace() {
    if (!editing()) return;
    if (editing_.backspace()) updateLabel();
}

void TextField::offer(int by) {
    if (!editing() || options_.offers.empty()) return;
    const auto& offers = options_.offers;
    const auto count = static_cast<int>(offers.size());
    const auto at = std::find(offers.begin(), offers.end(), editing_.text());
    // From a text of the player's own, the first step goes to the first or the last offer.
    const int from = at == offers.end() ? (by > 0 ? -1 : count) : static_cast<int>(at - offers.begin());
    // The remainder of a negative number is negative in C++, hence the added count: with three
    // offers, one step back from index 0 gives -1, then 2, the last.
    editing_.replace(offers[static_cast<std::size_t>(((from + by) % count + count) % count)]);
    updateLabel();
}

void TextField::confirm() {
    if (!editing()) return;
    const std::string text = editing_.confirm();
    fields_.ended(*this);
    shownText_ = text;
    updateLabel();
    if (options_.onConfirm) {
        auto call = options_.onConfirm;  // a copy: the handler may rebuild what holds this field
        // Only locals are used from here on, because the field may be gone when the handler
        // returns.
        call(text);
    }
}

void TextField::cancel() {
    if (!editing()) return;
    editing_.cancel();
    fields_.ended(*this);
    updateLabel();
}

bool TextField::contains(Vec2 contentPoint) const { return button_->containsPoint(contentPoint); }

TypingArea TextField::area() const {
    const DisplayObject::ContentBox box = button_->contentBox();
    // The box is given by its centre, the area by its top left corner: centre 100 and width 40
    // start at 80.
    return TypingArea{{box.x - box.width / 2, box.y - box.height / 2}, {box.width, box.height}};
}

// A text too long for the field is drawn smaller until it fits.
void TextField::updateLabel() {
    label_->text = prefix_ + (editing() ? editing_.text() + kCaret : shownText_);
    // Measured after the text changes and before the width is read, or the scale would fit the old
    // text.
    label_->measure(fields_.measurer());
    const float room = button_->contentBox().width - 2 * kLabelMargin;
    // With 100 units of room, a label 125 wide is drawn at 0.8, and shorter text returns to 1. The
    // test for zero width avoids a division by zero when the margins leave negative room.
    const float scale = label_->width > room && label_->width > 0 ? room / label_->width : 1.0f;
    label_->xScale = label_->yScale = scale;
}

}  // namespace engine
