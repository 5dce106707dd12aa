#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class TForm1;

// What a load changes in the window: the five number fields (by the key
// letter of their value line), the boxes, the drum and the status.
struct FieldState {
    QString text;
    std::int32_t value = 0;
    // The text is one read from the file whose bytes changed on their way
    // into the field (not UTF-8, or a leading byte order mark, which Qt
    // replaces or drops): the field can then show another number than the
    // record holds.
    bool altered = false;
};

struct FormState {
    std::map<char, FieldState> fields; // 'A' Edit2 ... 'H' Edit6
    bool fadeTicked = false; // CheckBox1
    bool returnTicked = false; // CheckBox2
    bool mp3Ticked = false; // CheckBox3
    bool fixedTicked = false; // CheckBox4
    bool lampOnTicked = false; // CheckBox5
    std::int32_t drumSize = 0;
    QString status; // Label6
};

FormState ReadFormState(const TForm1& form);

// The state a load must leave, from the state before it (the one the last
// load left, as this function gave it) and the bytes of the file it reads
// (none when there is no file to read): the value lines as the program's
// reader delivers them, each applied as the window applies it, then the
// interlocks that run once the file is read.
FormState ExpectedAfterLoad(const FormState& before, const std::optional<std::string_view>& fileRead);

// Prints "load_fuzzer: property violated: `what`", then `context` (the way
// the file was loaded and the window's state before the load, since each
// load starts from the one before), and aborts.
[[noreturn]] void Violated(const std::string& what, const std::string& context);

// What the window must show after any load, whatever came before it, then
// the state against `expected`. Each broken property goes to Violated.
void CheckFormAfterLoad(const TForm1& form, const FormState& expected, const std::string& context);

// A state, readable in a failure report.
std::string Describe(const FormState& state);
// Text with control bytes and every byte over 0x7E written as \xNN.
std::string Printable(std::string_view bytes);
