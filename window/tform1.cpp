// The window's design: its controls, their places, texts and tab order, and
// which handler each control's event runs.
#include "tform1.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include "background_job.h"
#include "card_check.h"
#include "edit_field.h"
#include "error_report.h"
#include "file_drop.h"
#include "focus_policy.h"
#include "passive_label.h"
#include "picture.h"
#include "radio_button.h"
#include "setting_labels.h"
#include "shortcuts.h"
#include "status_label.h"
#include "temporary_application_font.h"
#include "warning_label.h"
#include "window_accessibility.h"

namespace {

// The window cannot be resized, so every control has to fit in this area. The rightmost pictures
// end at 704 + 25 = 729 and the card warning, the lowest control, at 218 + 58 = 276.
constexpr int kClientWidth = 738;
constexpr int kClientHeight = 281;

// Makes a control as a child of the window, which then owns and deletes it. The parent goes in
// after the other arguments, so a Control type must take it as the last parameter of its
// constructor.
template <typename Control, typename... Args>
Control* Create(QWidget* window, const char* name, QRect place, Args&&... args)
{
    auto* control = new Control(std::forward<Args>(args)..., window);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(place);
    return control;
}

// The picture is asked for at the window's device pixel ratio, read once here, and is centred in
// its place without being scaled by the label. A picture has no text of its own, so the name and
// description are what a screen reader can say about it.
PassiveLabel* CreatePicture(QWidget* window, const char* name, QRect place, const QString& picture,
    const QString& accessibleName, const QString& description)
{
    auto* label = Create<PassiveLabel>(window, name, place);
    label->setPixmap(LoadPicture(picture, window->devicePixelRatioF()));
    label->setAlignment(Qt::AlignCenter);
    label->setAccessibleName(accessibleName);
    label->setAccessibleDescription(description);
    return label;
}

} // namespace

// The order of the steps matters. The controls must exist before anything is connected to them,
// and the handlers must be connected before FormCreate, which ticks boxes and counts on their
// handlers running.
TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
{
    PresentAsWindow(staticMetaObject.className());
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("3D slide rotary viewer configuration 1.0"));
    setFixedSize(kClientWidth, kClientHeight);
    // The design's places and sizes are made for a small sans-serif face;
    // Arial (or a face with its metrics) at 11 pixels fits every text.
    QFont windowFont(QStringLiteral("Arial"));
    windowFont.setPixelSize(11);
    setFont(windowFont);
    {
        // The inner block ends this object's life as soon as the controls have been made.
        const TemporaryApplicationFont whileCreating(windowFont);
        CreateControls();
    }
    ConnectHandlers();
    ApplyFocusPolicy(this);
    ConnectDesktop();
    ConnectCardCheck();
    ConnectTracks();

    // The virtual geometry spans all screens of the desktop, not just the primary one. On a single
    // screen of 1920 by 1080 its centre is (959, 539) and the window's own is (368, 140), so the
    // window moves to (591, 399).
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    move(desktop.center() - rect().center());

    // Goes through RunHandler like an event, so a failure while the first values are set or
    // config.txt is read gets reported instead of leaving the constructor as an exception.
    RunHandler(this, [this] { FormCreate(); });
    // At once, not once the event loop runs: the card is read while the
    // window is being shown, so that what it finds is usually there for the
    // window's first picture.
    StartCardCheck();
    // The window starts on a button, so no number field is being edited at first.
    Button1->setFocus();
}

// The base classes delete the child controls only after this body has run, when the TForm1 members
// are already gone. Both ways from a control back to a handler are therefore cut here.
TForm1::~TForm1()
{
    // The controls outlive this class's part of the window while Qt tears it
    // down; they must not run handlers on a half-destroyed window.
    for (QObject* control : children())
        control->blockSignals(true);
    // The editing-done handler is a stored function and not a signal, so blocking signals does not
    // stop it; it has to be taken away separately.
    for (EditField* field : findChildren<EditField*>())
        field->SetEditingDoneHandler(nullptr);
}

// Places are x, y, width and height in pixels within the window. Nothing is connected yet, so no
// handler runs while the controls are made.
void TForm1::CreateControls()
{
    Button1 = Create<QPushButton>(this, "Button1", { 16, 32, 96, 25 }, QStringLiteral("Load Config.txt"));
    Edit1 = Create<EditField>(this, "Edit1", { 120, 32, 344, 23 });
    Label1 = Create<PassiveLabel>(
        this, "Label1", { 16, 8, 228, 15 }, QStringLiteral("Vandrel 3D slide rotary viewer configuration"));
    Button2 = Create<QPushButton>(this, "Button2", { 600, 32, 96, 25 }, QStringLiteral("Save Config.txt"));
    // Both radio buttons need the same parent: RadioButton::SetTicked looks for the button to
    // untick among the direct children of its parent.
    RadioButton1 = Create<RadioButton>(
        this, "RadioButton1", { 16, 104, 132, 19 }, QStringLiteral("10-slide rotary viewer"));
    RadioButton2 = Create<RadioButton>(
        this, "RadioButton2", { 280, 104, 132, 19 }, QStringLiteral("21-slide rotary viewer"));
    // The texts that name a setting come from LabelOf, so that --check and the window use the same
    // words. A new wording belongs in kSettingLabels and may need a wider place here.
    Label3 = Create<PassiveLabel>(this, "Label3", { 64, 163, 138, 15 }, LabelOf(kKeyAmountOfSlides));
    Edit2 = Create<EditField>(this, "Edit2", { 16, 160, 40, 23 });
    CheckBox1 = Create<QCheckBox>(this, "CheckBox1", { 16, 192, 180, 19 }, LabelOf(kKeyFadeInOut));
    Label5 = Create<PassiveLabel>(this, "Label5", { 528, 196, 158, 15 }, LabelOf(kKeyReturnToFirst));
    Edit3 = Create<EditField>(this, "Edit3", { 480, 222, 41, 23 });
    CheckBox2 = Create<QCheckBox>(
        this, "CheckBox2", { 280, 192, 124, 19 }, QStringLiteral("Return to first slide?"));
    Label7 = Create<PassiveLabel>(this, "Label7", { 528, 226, 160, 15 }, LabelOf(kKeyLampOffDelay));
    Edit4 = Create<EditField>(this, "Edit4", { 480, 193, 40, 23 });
    Label8 = Create<PassiveLabel>(this, "Label8", { 528, 163, 200, 15 }, LabelOf(kKeyFixedInterval));
    Edit5 = Create<EditField>(this, "Edit5", { 480, 160, 41, 23 });
    CheckBox3 = Create<QCheckBox>(this, "CheckBox3", { 280, 252, 77, 19 }, LabelOf(kKeyMp3Enabled));
    CheckBox4 = Create<QCheckBox>(
        this, "CheckBox4", { 280, 164, 174, 19 }, QStringLiteral("Fixed slide exchange interval?"));
    CheckBox5
        = Create<QCheckBox>(this, "CheckBox5", { 280, 222, 116, 19 }, QStringLiteral("lamp is alway's on"));
    Image1 = CreatePicture(this, "Image1", { 152, 72, 98, 88 }, QStringLiteral("viewer_cylinder"),
        QStringLiteral("10-slide rotary viewer"),
        QStringLiteral("A viewer with a cylindrical housing: the 10-slide model"));
    Image2 = CreatePicture(this, "Image2", { 416, 64, 90, 90 }, QStringLiteral("viewer_box"),
        QStringLiteral("21-slide rotary viewer"),
        QStringLiteral("A viewer with a box-shaped housing: the 21-slide model"));
    // The cross and the tick share one place, so at most one of them should be visible at a time.
    // FormCreate hides both.
    Image3 = CreatePicture(this, "Image3", { 704, 32, 25, 25 }, QStringLiteral("cross"),
        QStringLiteral("Not saved"), QStringLiteral("Red cross: the settings were not saved"));
    Image4 = CreatePicture(this, "Image4", { 704, 32, 25, 25 }, QStringLiteral("tick"),
        QStringLiteral("Saved"), QStringLiteral("Green tick: the settings were saved"));
    Edit6 = Create<EditField>(this, "Edit6", { 480, 252, 40, 23 });
    Label4 = Create<PassiveLabel>(this, "Label4", { 528, 256, 76, 15 }, LabelOf(kKeyAudioVolume));
    // Wide enough for the longest status text, "Not loaded", up to Button2.
    Label6 = Create<StatusLabel>(this, "Label6", { 468, 35, 128, 18 }, QStringLiteral("Label6"));
    // The status text is larger than the 11 pixels of the other texts, so the label gets a font of
    // its own. Its first text is a filler that FormCreate replaces with "Not loaded".
    QFont statusFont(QStringLiteral("Arial"));
    statusFont.setPixelSize(16);
    Label6->setFont(statusFont);
    Button3 = Create<QPushButton>(this, "Button3", { 16, 62, 96, 25 }, QStringLiteral("New config.txt"));
    Button4 = Create<QPushButton>(this, "Button4", { 600, 62, 96, 25 }, QStringLiteral("Cancel and exit"));
    // In the free space of the left column, under CheckBox1.
    CardCheck = Create<WarningLabel>(this, "CardCheck", { 16, 218, 256, 58 });
    // Hidden from the start, so an empty warning does not show before the card has been looked at.
    CardCheck->hide();
    // Under "Cancel and exit", in the column of the command buttons.
    TracksButton
        = Create<QPushButton>(this, "TracksButton", { 600, 92, 96, 25 }, QStringLiteral("Tracks\u2026"));
    TracksButton->setToolTip(QStringLiteral("Put the MP3 tracks for the slides on the card"));
    // Disabled at first, because the card check starts only after the controls have been made.
    TracksButton->setEnabled(false);

    // A screen reader names each field after its label.
    Label3->setBuddy(Edit2);
    // The numbers in the names do not pair up; the places do. Edit4 at height 193 stands beside
    // Label5 at 196, and Edit3 at 222 beside Label7 at 226. Swapping the two would make a screen
    // reader announce the wrong setting.
    Label8->setBuddy(Edit5);
    Label5->setBuddy(Edit4);
    Label7->setBuddy(Edit3);
    Label4->setBuddy(Edit6);
    Edit1->setAccessibleName(QStringLiteral("Configuration file"));

    const QWidget* tabOrder[]
        = { Button1, Edit1, Button2, RadioButton1, RadioButton2, Edit2, CheckBox1, Edit3, CheckBox2, Edit4,
              Edit5, CheckBox3, CheckBox4, CheckBox5, Edit6, Button3, Button4, TracksButton };
    // Each call puts one control right after the one before it, so the chain has to be built from
    // the front: 18 controls take 17 calls, the first placing Edit1 after Button1. A new control
    // that takes the focus needs an entry in the array, or it keeps the position its creation gave
    // it.
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(const_cast<QWidget*>(tabOrder[i - 1]), const_cast<QWidget*>(tabOrder[i]));
}

// Connects the controls to the methods that do the work. It must run once only, since a second run
// would connect each signal twice and so run its handler twice.
void TForm1::ConnectHandlers()
{
    // Every event runs its handler through RunHandler, the one place where a
    // failure is caught and reported.
    const auto run = [this](void (TForm1::*handler)()) {
        // The method pointer is copied into the function returned, which therefore stays valid
        // after this method ends and serves both for signals and for the fields' stored handlers.
        return [this, handler] { RunHandler(this, [this, handler] { (this->*handler)(); }); };
    };
    connect(Button1, &QPushButton::clicked, this, run(&TForm1::Button1Click));
    connect(Button2, &QPushButton::clicked, this, run(&TForm1::Button2Click));
    connect(Button3, &QPushButton::clicked, this, run(&TForm1::Button3Click));
    connect(Button4, &QPushButton::clicked, this, run(&TForm1::Button4Click));

    // The boxes and radio buttons use toggled, not clicked, because toggled is also sent when code
    // changes the state. The interlocks rely on this: CheckBox4Change unticks CheckBox2 and
    // expects CheckBox2Change to run. Setting a state that already holds sends nothing.
    connect(CheckBox1, &QCheckBox::toggled, this, run(&TForm1::CheckBox1Change));
    connect(CheckBox2, &QCheckBox::toggled, this, run(&TForm1::CheckBox2Change));
    connect(CheckBox3, &QCheckBox::toggled, this, run(&TForm1::CheckBox3Change));
    connect(CheckBox4, &QCheckBox::toggled, this, run(&TForm1::CheckBox4Change));
    connect(CheckBox5, &QCheckBox::toggled, this, run(&TForm1::CheckBox5Change));
    connect(RadioButton1, &RadioButton::toggled, this, run(&TForm1::RadioButton1Change));
    connect(RadioButton2, &RadioButton::toggled, this, run(&TForm1::RadioButton2Change));

    Edit2->SetEditingDoneHandler(run(&TForm1::Edit2EditingDone));
    Edit3->SetEditingDoneHandler(run(&TForm1::Edit3EditingDone));
    Edit4->SetEditingDoneHandler(run(&TForm1::Edit4EditingDone));
    Edit5->SetEditingDoneHandler(run(&TForm1::Edit5EditingDone));
    Edit6->SetEditingDoneHandler(run(&TForm1::Edit6EditingDone));
}

// Hands over the command buttons, so it can run only after CreateControls. A single path comes
// back through OpenFile, a list of files through OpenTracks.
void TForm1::ConnectDesktop()
{
    AddCommandShortcuts(this, Button1, Button2, Button3, Button4);
    AcceptFileDrops(
        this, [this](const QString& path) { OpenFile(path); },
        [this](const QStringList& files) { OpenTracks(files); });
}

void TForm1::OpenFile(const QString& path)
{
    // As for a click, the button takes the focus first, which finishes the
    // field being edited, so that no field is being edited while the file is
    // applied.
    Button1->setFocus(Qt::OtherFocusReason);
    // The function refers to path without copying it, so it is good only for as long as OpenFile
    // runs.
    RunHandler(this, [this, &path] { LoadChosenFile(path); });
    // Stands outside RunHandler, so the card is checked even if loading the file failed and was
    // reported.
    CheckCard();
}

void TForm1::ShowTooltips()
{
    // Written with the line ends of the viewer's own documentation; a tooltip
    // breaks its lines at "\n" alone.
    const auto tip = [](QWidget* control, const char* text) {
        // Turns "a\r\nb" into "a\nb"; a text without "\r\n" passes unchanged.
        control->setToolTip(QString::fromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    };
    tip(Edit1,
        "The rotary viewers of Vandrel equiped with an Arduino Nano controller, \r\n"
        "are to be configured through a config.txt file located on the SD card\r\n"
        "inside the rotary viewer. Take the SD card out of the viewer and \r\n"
        "insert it in this computer. When the config.txt is in the same directory \r\n"
        "as this program, it is automatically loaded. \r\n"
        "Otherwise press 'Load Config.txt' and browse to the SD card. \r\n"
        "Do not relocate the config.txt file!");
    tip(Edit2,
        "You can have a full drum inside the viewer or less.\r\n"
        "The viewer will automatically skip empty positions.");
    tip(CheckBox1,
        "When Enabled, the lamp to illuminate the slide\r\n"
        "will fade in and oud during slide advance. Turned\r\n"
        "off will turn the lamp full on and off during slide \r\n"
        "advances.");
    tip(Edit3,
        "Lamp turns off after this x seconds when there is \r\n"
        "no activity from the visitor");
    tip(CheckBox2,
        "When set, the viewer will return to the first slide \r\n"
        "without interaction of the visitor after a given time.");
    // The text only tells the range and enforces nothing, so it has to be changed along with the
    // limits. The 10 seconds that CheckBox4Change fills in lie within it.
    tip(Edit5, "The interval time can be set between 5 and 300 seconds.");
    tip(CheckBox3,
        "When Enabled, the viewer looks on the micro SD\r\n"
        "card inside the viewer in the /MP3 folder for tracks.\r\n"
        "slide 1 is associated to a MP3 track with the \r\n"
        "file name 0001 xxxx.MP3. Slide 2 with 0002 xxxx.MP3\r\n"
        "where xxxx stands for optional remarks.");
    tip(CheckBox4,
        "Enabling fixed slide advance interval allows \r\n"
        "the visitor to overrule the given time by pressing\r\n"
        "the frontpanel button faster then the set time.");
    // Ticking this box stores a LampOffDelay of 0, so 0 means that the lamp is never turned off
    // for lack of activity.
    tip(CheckBox5,
        "When set, the lamp will alway's illuminate the slide.\r\n"
        "Except when the drum is revolving. ");
    // Applies only with MP3 audio: Validize disables the field while CheckBox3 is clear.
    tip(Edit6,
        "The audio volume can be set in \r\n"
        "values between 0 and 30 ");
}
