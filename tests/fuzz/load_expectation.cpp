/*
 * Works out what the window must show after a settings file is loaded, and ends the process when
 * it shows something else. A state starts as a snapshot of the form; the expectation code carries
 * it forward by applying the file's value lines and then the interlock, without touching the form.
 * The check first tests the form against itself (text against record, boxes against record,
 * enabled states against boxes) and then against the expected state. One table ties each number
 * field's key to its edit and its record member, and the snapshot, the checks and the report all
 * walk it.
 */
#include "load_expectation.h"

#include <QByteArray>
#include <QCheckBox>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "config_format.h"
#include "config_reader.h"
#include "edit_field.h"
#include "number_text.h"
#include "passive_label.h"
#include "radio_button.h"
#include "status_label.h"
#include "tform1.h"
#include "value_limits.h"

namespace {

// The pointers to members let one table serve whatever form is passed in: the edit is reached as
// form.*edit, the record value as form.ViewerSettings.*value.
struct NumberField {
    char key;
    EditField* TForm1::*edit;
    std::int32_t ViewerSettings::*value;
    const char* name;
};

// A new row also needs a case in ExpectedAfterLoad; without one the expectation keeps the field's
// old text and number when the file sets it.
const NumberField kNumberFields[] = {
    { kKeyAmountOfSlides, &TForm1::Edit2, &ViewerSettings::AmountOfSlides, "Edit2 (AmountOfSlides)" },
    { kKeyLampOffDelay, &TForm1::Edit3, &ViewerSettings::LampOffDelay, "Edit3 (LampOffDelay)" },
    { kKeyReturnToFirst, &TForm1::Edit4, &ViewerSettings::ReturnToFirst, "Edit4 (ReturnToFirst)" },
    { kKeyFixedInterval, &TForm1::Edit5, &ViewerSettings::FixedInterval, "Edit5 (FixedInterval)" },
    { kKeyAudioVolume, &TForm1::Edit6, &ViewerSettings::AudioVolume, "Edit6 (AudioVolume)" },
};

// Holds a view and not a copy, so the bytes must outlive it. Reading uses the view up, so a second
// pass needs a new object.
class StringSource : public ByteSource {
public:
    explicit StringSource(std::string_view bytes)
        : bytes_(bytes)
    {
    }

    std::size_t ReadSome(char* buffer, std::size_t capacity) override
    {
        // With 5 bytes left and room for 4, successive calls give 4, 1 and then 0, the 0 marking
        // the end.
        const std::size_t n = std::min(capacity, bytes_.size());
        std::memcpy(buffer, bytes_.data(), n);
        bytes_.remove_prefix(n);
        return n;
    }

private:
    std::string_view bytes_;
};

QString FromUtf8(std::string_view bytes)
{
    // The length is passed along so that a zero byte inside the text does not cut it short.
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string Utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The number a field's text stands for, as the window converts it.
std::int32_t ValueOfText(const QString& text)
{
    return TextToInteger(Utf8(text));
}

std::string Quoted(const QString& text)
{
    return "\"" + Printable(Utf8(text)) + "\"";
}

std::string Flag(bool set)
{
    return set ? "ticked" : "not ticked";
}

// Callers build the message before the call even when the condition holds, so its parts must be
// valid to evaluate in the passing case too.
void Require(bool holds, const std::string& what, const std::string& context)
{
    if (!holds)
        Violated(what, context);
}

// Whether text read from the file reaches a field as it is.
bool ReachesFieldUnchanged(std::string_view text)
{
    // Compares after a round trip. A lone byte FF becomes the replacement character, which goes
    // back as EF BF BD, so the texts differ.
    return Utf8(FromUtf8(text)) == text;
}

// A text that Qt would change on its way into the field into one that stands
// for another number is shown as the number read instead.
FieldState ShownAsRead(std::string_view text, std::int32_t value)
{
    const bool altered = !ReachesFieldUnchanged(text);
    // Both conditions count: a changed text that still converts to the same number stays as Qt
    // made it. The altered flag is kept in either case, for the report.
    if (altered && ValueOfText(FromUtf8(text)) != value)
        return { FromUtf8(IntegerToText(value)), value, altered };
    return { FromUtf8(text), value, altered };
}

FieldState ShownAsNumber(std::int32_t value)
{
    return { FromUtf8(IntegerToText(value)), value, false };
}

void CheckNumberFields(const TForm1& form, const std::string& context)
{
    for (const NumberField& field : kNumberFields) {
        const QString text = (form.*field.edit)->text();
        const std::int32_t value = form.ViewerSettings.*field.value;
        // Numbers are compared here, not spellings, so a field may keep the file's own way of
        // writing a number as long as it converts to the record's value.
        Require(ValueOfText(text) == value,
            std::string(field.name) + " shows " + Quoted(text) + ", which converts to "
                + std::to_string(ValueOfText(text)) + ", but the record holds " + std::to_string(value),
            context);
    }
    // The lamp delay is always taken through its field's handler, which shows
    // the number it stored.
    Require(form.Edit3->text() == FromUtf8(IntegerToText(form.ViewerSettings.LampOffDelay)),
        "Edit3 shows " + Quoted(form.Edit3->text()) + ", not the plain text of LampOffDelay "
            + std::to_string(form.ViewerSettings.LampOffDelay),
        context);
}

void CheckRecordAgainstBoxes(const TForm1& form, const std::string& context)
{
    const ViewerSettings& record = form.ViewerSettings;
    Require(!record.Loading, "Loading is still set after the load", context);
    Require(record.DrumSize == 10 || record.DrumSize == 21,
        "DrumSize is " + std::to_string(record.DrumSize) + ", neither 10 nor 21", context);
    // Testing both buttons also rules out neither or both being ticked: a size of 10 needs the
    // first ticked and the second clear.
    Require(form.RadioButton1->isChecked() == (record.DrumSize == 10)
            && form.RadioButton2->isChecked() == (record.DrumSize == 21),
        "DrumSize is " + std::to_string(record.DrumSize) + " but RadioButton1 is "
            + Flag(form.RadioButton1->isChecked()) + " and RadioButton2 is "
            + Flag(form.RadioButton2->isChecked()),
        context);
    // Holds in one direction: 11 slides need the drum of 21, while 5 slides pass here with either
    // size.
    Require(record.AmountOfSlides <= 10 || record.DrumSize == 21,
        "AmountOfSlides is " + std::to_string(record.AmountOfSlides) + " on the 10-slide drum", context);
    // The two switches are written to the file from the record.
    Require((record.FadeInOut != 0) == form.CheckBox1->isChecked(),
        "FadeInOut is " + std::to_string(record.FadeInOut) + " but CheckBox1 is "
            + Flag(form.CheckBox1->isChecked()),
        context);
    Require((record.Mp3Enabled != 0) == form.CheckBox3->isChecked(),
        "Mp3Enabled is " + std::to_string(record.Mp3Enabled) + " but CheckBox3 is "
            + Flag(form.CheckBox3->isChecked()),
        context);
    // An interval of zero or less says nothing about the box, since a ticked box stays ticked when
    // a negative interval is read.
    Require(record.FixedInterval <= 0 || form.CheckBox4->isChecked(),
        "FixedInterval is " + std::to_string(record.FixedInterval) + " but CheckBox4 is not ticked", context);
}

// The controls' enabled states as the interlocks' rules give them for the
// boxes as they are ticked now.
void CheckEnabledStates(const TForm1& form, const std::string& context)
{
    const bool fixed = form.CheckBox4->isChecked();
    // A ticked CheckBox4 outranks the other two boxes: Edit3 and Edit4 are then both disabled,
    // whatever CheckBox5 and CheckBox2 say.
    const bool lampEdit = !fixed && !form.CheckBox5->isChecked();
    const bool returnEdit = !fixed && form.CheckBox2->isChecked();
    const bool mp3 = form.CheckBox3->isChecked();
    const struct {
        const QWidget* control;
        bool enabled;
    } rules[] = {
        { form.Edit1, false },
        { form.Edit2, true },
        { form.CheckBox2, !fixed },
        { form.CheckBox5, !fixed },
        { form.Edit3, lampEdit },
        { form.Label7, lampEdit },
        { form.Edit4, returnEdit },
        { form.Label5, returnEdit },
        { form.Edit5, fixed },
        { form.Label8, fixed },
        { form.Edit6, mp3 },
        { form.Label4, mp3 },
    };
    // Qt reports a widget as disabled when a parent is disabled too, so the rows that expect an
    // enabled control also need its parents enabled.
    for (const auto& rule : rules)
        Require(rule.control->isEnabled() == rule.enabled,
            rule.control->objectName().toStdString() + (rule.enabled ? " is disabled" : " is enabled")
                + " with CheckBox2 " + Flag(form.CheckBox2->isChecked()) + ", CheckBox3 " + Flag(mp3)
                + ", CheckBox4 " + Flag(fixed) + ", CheckBox5 " + Flag(form.CheckBox5->isChecked()),
            context);
}

} // namespace

FormState ReadFormState(const TForm1& form)
{
    FormState state;
    // The altered flag stays false, as the form cannot tell where its text came from. That is why
    // the comparison with the expected state leaves the flag out.
    for (const NumberField& field : kNumberFields)
        state.fields[field.key] = { (form.*field.edit)->text(), form.ViewerSettings.*field.value };
    state.fadeTicked = form.CheckBox1->isChecked();
    state.returnTicked = form.CheckBox2->isChecked();
    state.mp3Ticked = form.CheckBox3->isChecked();
    state.fixedTicked = form.CheckBox4->isChecked();
    state.lampOnTicked = form.CheckBox5->isChecked();
    // Taken from the record and not from the radio buttons; CheckRecordAgainstBoxes is what ties
    // the two together.
    state.drumSize = form.ViewerSettings.DrumSize;
    state.status = form.Label6->text();
    return state;
}

// Starts from a copy, so whatever the file does not mention carries over. Having no file differs
// from an empty one: it skips the reader altogether, but the interlock at the end still runs.
FormState ExpectedAfterLoad(const FormState& before, const std::optional<std::string_view>& fileRead)
{
    FormState after = before;
    if (fileRead) {
        // Changes the running state, so the order of lines matters: a repeated key overwrites the
        // earlier number, while a return box ticked by an earlier line stays ticked.
        const auto apply = [&after](char key, std::string_view text) {
            const std::int32_t value = TextToInteger(text);
            // A line of any key sets the status.
            after.status = QStringLiteral("Loaded");
            switch (key) {
            case kKeyAmountOfSlides:
                after.fields[key] = ShownAsRead(text, value);
                // A value of 10 or less, zero and negatives included, gives the drum of 10; 11
                // gives 21.
                after.drumSize = value > 10 ? 21 : 10;
                break;
            case kKeyFadeInOut:
                after.fadeTicked = value != 0;
                break;
            // The file's number goes through the field's text and back and is then limited, so the
            // delay can differ from the value read above. Field and box both follow the limited
            // number.
            case kKeyLampOffDelay: {
                // Its handler takes the number back from the field's text.
                const std::int32_t delay = LimitLampOffDelay(ValueOfText(ShownAsRead(text, value).text));
                after.fields[key] = ShownAsNumber(delay);
                after.lampOnTicked = delay == 0;
                break;
            }
            case kKeyReturnToFirst:
                after.fields[key] = ShownAsRead(text, value);
                // A return time ticks the box; none leaves it as it was.
                after.returnTicked = after.returnTicked || value > 0;
                break;
            case kKeyFixedInterval:
                after.fields[key] = ShownAsRead(text, value);
                // A zero clears the box and any other number leaves it alone. An unticked box with
                // an interval of 5 stays unticked here and is ticked in the step after the last
                // line.
                after.fixedTicked = after.fixedTicked && value != 0;
                break;
            case kKeyMp3Enabled:
                after.mp3Ticked = value != 0;
                break;
            case kKeyAudioVolume:
                after.fields[key] = ShownAsRead(text, value);
                break;
            default:
                break;
            }
        };
        // As the program reads a file: with the viewer's line ends, or, when
        // that finds no separator in a file without a CR, again with LF.
        StringSource source(*fileRead);
        // Lines are collected before any is applied because the first pass may be discarded;
        // applying them at once would leave its changes, the status among them, in the result.
        std::vector<std::pair<char, std::string>> lines;
        // The text is copied since it is used after the reader has returned, when the view it
        // passed may no longer be valid.
        const auto take = [&lines](char key, std::string_view text) { lines.emplace_back(key, std::string(text)); };
        if (ReadsAgainWithLf(ReadValueLines(source, take))) {
            // The first pass has used up the other source, so the second reading starts from a new
            // one over the same bytes.
            StringSource again(*fileRead);
            // Without this, lines delivered by the first pass would be applied along with those of
            // the second.
            lines.clear();
            ReadValueLines(again, take, LineEnds::Lf);
        }
        for (const auto& [key, text] : lines)
            apply(key, text);
    }
    // Once the file is read: a fixed interval ticks its box, and ticking it
    // clears the return time and keeps the lamp on. A box already ticked
    // changes nothing.
    const std::int32_t interval = after.fields[kKeyFixedInterval].value;
    // With the box clear, an interval of 5 and a return time of 30 end as 5 and 0, with the lamp
    // box ticked. With the box already ticked, the 30 stays.
    if (interval > 0 && !after.fixedTicked) {
        after.fixedTicked = true;
        // The text is written anew from the number, so the file's own spelling is lost here, and
        // the altered flag with it.
        after.fields[kKeyFixedInterval] = ShownAsNumber(interval);
        after.returnTicked = false;
        after.fields[kKeyReturnToFirst] = ShownAsNumber(0);
        after.lampOnTicked = true;
        after.fields[kKeyLampOffDelay] = ShownAsNumber(0);
    }
    return after;
}

void Violated(const std::string& what, const std::string& context)
{
    // The texts are passed as arguments and not as the format, so a percent sign in them is
    // printed as it is.
    std::fprintf(stderr, "load_fuzzer: property violated: %s\n%s\n", what.c_str(), context.c_str());
    // Flushed by hand because abort need not write out buffered output.
    std::fflush(stderr);
    std::abort();
}

void CheckFormAfterLoad(const TForm1& form, const FormState& expected, const std::string& context)
{
    // The form's own consistency comes first, so a broken rule is reported as that rule and not as
    // a difference from the expected state.
    CheckNumberFields(form, context);
    CheckRecordAgainstBoxes(form, context);
    CheckEnabledStates(form, context);

    const FormState actual = ReadFormState(form);
    for (const NumberField& field : kNumberFields) {
        const FieldState& got = actual.fields.at(field.key);
        // The lookup throws if the key is absent, so the expected state must descend from a
        // ReadFormState snapshot, which fills in every key of the table.
        const FieldState& want = expected.fields.at(field.key);
        Require(got.text == want.text && got.value == want.value,
            std::string(field.name) + " shows " + Quoted(got.text) + " with " + std::to_string(got.value)
                + " in the record; expected " + Quoted(want.text) + " with " + std::to_string(want.value),
            context);
    }
    const struct {
        const char* name;
        bool got;
        bool want;
    } boxes[] = {
        { "CheckBox1", actual.fadeTicked, expected.fadeTicked },
        { "CheckBox2", actual.returnTicked, expected.returnTicked },
        { "CheckBox3", actual.mp3Ticked, expected.mp3Ticked },
        { "CheckBox4", actual.fixedTicked, expected.fixedTicked },
        { "CheckBox5", actual.lampOnTicked, expected.lampOnTicked },
    };
    for (const auto& box : boxes)
        Require(box.got == box.want,
            std::string(box.name) + " is " + Flag(box.got) + "; expected " + Flag(box.want), context);
    Require(actual.drumSize == expected.drumSize,
        "DrumSize is " + std::to_string(actual.drumSize) + "; expected " + std::to_string(expected.drumSize),
        context);
    Require(actual.status == expected.status,
        "Label6 shows " + Quoted(actual.status) + "; expected " + Quoted(expected.status), context);
}

std::string Describe(const FormState& state)
{
    std::string text;
    for (const NumberField& field : kNumberFields) {
        const FieldState& shown = state.fields.at(field.key);
        text += std::string("  ") + field.name + ": " + Quoted(shown.text) + ", "
            + std::to_string(shown.value) + (shown.altered ? " (a file text Qt changed)" : "") + "\n";
    }
    text += "  CheckBox1 " + Flag(state.fadeTicked) + ", CheckBox2 " + Flag(state.returnTicked)
        + ", CheckBox3 " + Flag(state.mp3Ticked) + ", CheckBox4 " + Flag(state.fixedTicked) + ", CheckBox5 "
        + Flag(state.lampOnTicked) + "\n";
    // No line break at the end, as Violated adds one after the context.
    text += "  DrumSize " + std::to_string(state.drumSize) + ", Label6 " + Quoted(state.status);
    return text;
}

std::string Printable(std::string_view bytes)
{
    std::string text;
    for (const char c : bytes) {
        // Where char is signed, a byte such as C3 would be negative and fail to print as two
        // digits, so it is made unsigned first.
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped as well, as \x5C, so a literal \x0A in the input cannot be
        // mistaken for an escaped line feed.
        if (byte >= 0x20 && byte <= 0x7E && byte != '\\') {
            text += c;
            continue;
        }
        // An escape takes four characters and the closing zero, so eight bytes are enough.
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        text += escaped;
    }
    return text;
}
