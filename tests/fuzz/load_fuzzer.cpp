// Loads arbitrary bytes as a settings file into the real window, offscreen,
// the way the program loads a chosen file, and checks the window afterwards:
// each number field shows its record value, the boxes, drum and enabled
// states are what the file and the interlocks make them, the file read is
// unchanged and nothing else is written. One window serves the whole run, so
// each load also starts from whatever the loads before it left.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "edit_field.h"
#include "error_report.h"
#include "load_expectation.h"
#include "native_path.h"
#include "tform1.h"

namespace {

const QString kWorkingConfig = QStringLiteral("config.txt");

// Where the chosen file lies when it is not in the working directory: a card
// folder whose name has a blank and a letter outside ASCII in it.
const QString kCardFolder = QString::fromUtf8("card \xC3\x84");

// Another settings file, in the chosen file's place while the working
// directory's config.txt is read instead: reading it would show.
const std::string kOtherFile
    = "Not this file\r\n-\r\n[A=3]\r\n[B=0]\r\n[C=7]\r\n[D=9]\r\n[E=0]\r\n[F=1]\r\n[H=11]\r\n";

// How one input is loaded, and so which file the window must read.
enum class Way {
    ChosenFile, // the input in the card folder, chosen
    WorkingConfigOverChosen, // the input as config.txt; another file chosen
    WorkingConfigOverMissing, // the input as config.txt; a missing file chosen
    WorkingConfigChosen, // the input as config.txt, chosen by its full path
    NothingToRead, // a missing file chosen, no config.txt
};

const char* NameOf(Way way)
{
    switch (way) {
    case Way::ChosenFile:
        return "a chosen file in the card folder";
    case Way::WorkingConfigOverChosen:
        return "config.txt in the working directory, another file chosen";
    case Way::WorkingConfigOverMissing:
        return "config.txt in the working directory, a missing file chosen";
    case Way::WorkingConfigChosen:
        return "config.txt in the working directory, chosen by its full path";
    case Way::NothingToRead:
        return "a missing file chosen, no config.txt";
    }
    return "";
}

// Mostly a chosen file, the working directory's config.txt about one time in
// three, now and then nothing to read. Taken from the input's bytes, so that
// an input is always loaded the same way.
Way WayFor(std::string_view bytes)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const unsigned char c : bytes)
        hash = (hash ^ c) * 1099511628211ULL;
    switch (hash % 16) {
    case 10:
    case 11:
        return Way::WorkingConfigOverChosen;
    case 12:
    case 13:
        return Way::WorkingConfigOverMissing;
    case 14:
        return Way::WorkingConfigChosen;
    case 15:
        return Way::NothingToRead;
    default:
        return Way::ChosenFile;
    }
}

// The files of a folder, by name, with their bytes; a subfolder with "/".
using FolderContents = std::map<QString, std::string>;

FolderContents ContentsOf(const QString& folder)
{
    FolderContents contents;
    const QDir dir(folder);
    const auto entries
        = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        QFile file(entry.filePath());
        if (!entry.isFile() || !file.open(QIODevice::ReadOnly)) {
            contents[entry.fileName()] = "/";
            continue;
        }
        const QByteArray bytes = file.readAll();
        contents[entry.fileName()] = std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return contents;
}

bool PutFile(const QString& path, std::string_view bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

void ClearFolder(const QString& folder)
{
    QDir dir(folder);
    for (const QString& name :
        dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        if (!dir.remove(name))
            QDir(dir.filePath(name)).removeRecursively();
}

// The program's working directory while it runs, and only then: libFuzzer
// keeps its own relative paths (corpus, artifacts) to the directory it was
// started in.
class InFolder {
public:
    explicit InFolder(const QString& folder)
        : previous_(QDir::currentPath())
    {
        if (!QDir::setCurrent(folder))
            Violated("cannot enter the working directory " + folder.toStdString(), "");
    }
    ~InFolder() { QDir::setCurrent(previous_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    QString previous_;
};

struct Fuzzing {
    QTemporaryDir root;
    QString workDir;
    QString cardDir;
    TForm1* form = nullptr;
    // What the window shows now, as the last load's expectation gave it.
    FormState shown;
    // Ends the run at once if any modal window (an error report) opens: it
    // would wait for an answer for ever.
    QTimer modalGuard;
};

Fuzzing* fuzzing = nullptr;

void GuardAgainstModalWindows(QTimer& timer)
{
    QObject::connect(&timer, &QTimer::timeout, [] {
        const QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        const auto* box = qobject_cast<const QMessageBox*>(modal);
        Violated(std::string("a modal ") + modal->metaObject()->className() + " opened during a load: "
                + Printable((box ? box->text() : modal->windowTitle()).toStdString()),
            "");
    });
    // Each pass of any event loop, a modal window's own too.
    timer.start(0);
}

void StartWindow()
{
    // One application for the whole run, with arguments of its own: Qt takes
    // out the arguments it knows, and the rest are libFuzzer's.
    static int argc = 1;
    static char name[] = "load_fuzzer";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);

    fuzzing = new Fuzzing;
    if (!fuzzing->root.isValid())
        Violated("cannot make a temporary folder", "");
    const QDir root(fuzzing->root.path());
    fuzzing->workDir = root.filePath(QStringLiteral("work"));
    fuzzing->cardDir = root.filePath(kCardFolder);
    if (!root.mkdir(QStringLiteral("work")) || !root.mkdir(kCardFolder))
        Violated("cannot make the working and card folders", "");
    std::atexit([] { fuzzing->root.remove(); });
    GuardAgainstModalWindows(fuzzing->modalGuard);

    const InFolder inWorkDir(fuzzing->workDir);
    fuzzing->form = new TForm1;
    fuzzing->form->show();
    QApplication::processEvents();
    fuzzing->shown = ReadFormState(*fuzzing->form);
}

// What one load starts from: the path chosen, and what the two folders hold.
struct Setting {
    QString chosen;
    FolderContents work;
    FolderContents card;
};

// Puts the files for `way` in place.
Setting PutFilesFor(Way way, std::string_view bytes)
{
    Setting setting;
    setting.chosen = QDir(fuzzing->cardDir).filePath(kWorkingConfig);
    const std::string input(bytes);
    switch (way) {
    case Way::ChosenFile:
        setting.card[kWorkingConfig] = input;
        break;
    case Way::WorkingConfigOverChosen:
        setting.work[kWorkingConfig] = input;
        setting.card[kWorkingConfig] = kOtherFile;
        break;
    case Way::WorkingConfigOverMissing:
        setting.work[kWorkingConfig] = input;
        break;
    case Way::WorkingConfigChosen:
        setting.work[kWorkingConfig] = input;
        setting.chosen = QDir(fuzzing->workDir).filePath(kWorkingConfig);
        break;
    case Way::NothingToRead:
        break;
    }
    for (const auto& [name, content] : setting.work)
        if (!PutFile(QDir(fuzzing->workDir).filePath(name), content))
            Violated("cannot write the file to load", "");
    for (const auto& [name, content] : setting.card)
        if (!PutFile(QDir(fuzzing->cardDir).filePath(name), content))
            Violated("cannot write the file to load", "");
    return setting;
}

void CheckFolderHolds(const QString& folder, const FolderContents& expected, const std::string& context)
{
    const FolderContents actual = ContentsOf(folder);
    if (actual == expected)
        return;
    std::string what = "the folder " + folder.toStdString() + " holds";
    for (const auto& [name, bytes] : actual) {
        what += " " + Printable(name.toStdString());
        if (const auto put = expected.find(name); put == expected.end())
            what += " (not put there)";
        else if (put->second != bytes)
            what += " (changed)";
    }
    what += "; expected";
    for (const auto& entry : expected)
        what += " " + Printable(entry.first.toStdString());
    Violated(what, context);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartWindow();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TForm1& form = *fuzzing->form;
    const Way way = WayFor(bytes);
    const Setting setting = PutFilesFor(way, bytes);
    const QString& chosen = setting.chosen;

    const FormState before = fuzzing->shown;
    const std::string context
        = std::string("Loaded as ") + NameOf(way) + ", after this state:\n" + Describe(before);
    {
        const InFolder inWorkDir(fuzzing->workDir);
        // As a drop or the open dialog does: the button has the focus, and
        // the handler reports any failure.
        RunHandler(&form, [&form, &chosen] {
            form.Button1->setFocus(Qt::OtherFocusReason);
            form.LoadChosenFile(chosen);
        });
        QApplication::processEvents();
    }

    const bool readsWorkingConfig = way != Way::ChosenFile && way != Way::NothingToRead;
    const std::optional<std::string_view> fileRead
        = way == Way::NothingToRead ? std::nullopt : std::optional<std::string_view>(bytes);
    fuzzing->shown = ExpectedAfterLoad(before, fileRead);
    CheckFormAfterLoad(form, fuzzing->shown, context);

    const std::string configPath = readsWorkingConfig ? kWorkingConfig.toStdString() : NativePathText(chosen);
    if (form.ViewerSettings.ConfigPath != configPath)
        Violated("ConfigPath is \"" + Printable(form.ViewerSettings.ConfigPath) + "\"; expected \""
                + Printable(configPath) + "\"",
            context);
    if (form.Edit1->text().toStdString() != configPath)
        Violated(
            "Edit1 shows \"" + Printable(form.Edit1->text().toStdString()) + "\", not ConfigPath", context);

    CheckFolderHolds(fuzzing->workDir, setting.work, context);
    CheckFolderHolds(fuzzing->cardDir, setting.card, context);
    ClearFolder(fuzzing->workDir);
    ClearFolder(fuzzing->cardDir);
    return 0;
}
