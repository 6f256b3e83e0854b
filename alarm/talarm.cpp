// SPDX-License-Identifier: GPL-3.0-or-later
#include "alarm/talarm.h"

#include "alarm/alarmentry.h"
#include "clock/alarmsettings.h"
#include "clock/alarmstate.h"
#include "platform/builtinpicture.h"
#include "platform/builtwhenshown.h"
#include "platform/buttonglyphs.h"
#include "platform/fileopendialog.h"
#include "platform/fonts.h"
#include "platform/guardedhandler.h"
#include "platform/profilestore.h"
#include "ui_talarm.h"

#include <algorithm>
#include <array>
#include <string_view>

// The resources of a static library are only linked in when something registers them, and the
// macro must stand outside any namespace.
static void registerAlarmResources() {
    Q_INIT_RESOURCE(alarm);
}

namespace {

// Settings are 8-bit texts in the locale's encoding, the one file names use too.
QByteArray stored(const QString& text) {
    return text.toLocal8Bit();
}

std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QByteArray bytesOf(const AlarmSettings::Value& value) {
    return {value.view().data(), static_cast<qsizetype>(value.view().size())};
}

QString shown(const AlarmSettings::Value& value) {
    return QString::fromLocal8Bit(bytesOf(value));
}

} // namespace

TAlarm::TAlarm(ProfileStore& store, AlarmState& state, QWidget* parent)
    : QDialog(parent), store(store), state(state) {
    setObjectName(QStringLiteral("Alarm"));
}

TAlarm::~TAlarm() = default;

bool TAlarm::event(QEvent* event) {
    return buildWhenShown(*event, ui != nullptr, [this] { buildControls(); }) ||
           QDialog::event(event);
}

void TAlarm::buildControls() {
    registerAlarmResources();
    ui = std::make_unique<Ui::TAlarm>();
    ui->setupUi(this);
    setFont(Fonts::msSansSerif(11));
    // The labels size themselves to their text, which the stand-in face makes a little wider,
    // and the list widens to show "AM" beside this style's wider arrow.
    for (QLabel* label : {ui->Label1, ui->AmPm, ui->Label2})
        label->adjustSize();
    ui->AmList->resize(std::max(ui->AmList->width(), ui->AmList->minimumSizeHint().width()),
                       ui->AmList->height());
    move(200, 108);

    setWindowIcon(BuiltInPicture::icon({QStringLiteral(":/alarm/icons/stopwatch-32.xpm"),
                                        QStringLiteral(":/alarm/icons/stopwatch-16.xpm")}));
    ui->BitBtn1->setIcon(ButtonGlyphs::ok());
    ui->BitBtn2->setIcon(ButtonGlyphs::cancel());

    // Only an existing folder and an existing file are accepted.
    OpenDialog1 = std::make_unique<FileOpenDialog>(
        this, FileOpenDialog::Settings{QStringLiteral("Open Wav File"),
                                       QStringLiteral("Wav Files (*.wav)"), QStringLiteral("wav"),
                                       QFileDialog::ExistingFile});

    connectGuarded(ui->Button1, &QPushButton::clicked, this, &TAlarm::Button1Click);
    connectGuarded(ui->BitBtn1, &QPushButton::clicked, this, &TAlarm::BitBtn1Click);
    connectGuarded(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    showStored();
}

void TAlarm::FormCreate() {
    using namespace AlarmSettings;
    storedAlarm.time = shown(read(store, Time));
    // Only "AM" exactly chooses AM: a hand-edited "am" or anything else is PM.
    storedAlarm.amPmIndex = read(store, AmPm).view() == "AM" ? 0 : 1;
    storedAlarm.path = pathBytes.show(bytesOf(read(store, WavFile)));
    if (ui)
        showStored();
}

void TAlarm::showStored() {
    if (storedAlarm.time)
        ui->MaskEdit1->setFieldText(*storedAlarm.time);
    if (storedAlarm.amPmIndex)
        ui->AmList->setCurrentIndex(*storedAlarm.amPmIndex);
    if (storedAlarm.path)
        ui->Path->setText(*storedAlarm.path);
}

void TAlarm::Button1Click() {
    ensurePolished(); // the path field it fills, built if the dialog was never shown
    if (OpenDialog1->execute())
        ui->Path->setText(OpenDialog1->fileName());
}

void TAlarm::BitBtn1Click() {
    using namespace AlarmSettings;
    // Acts on what the dialog shows, which is built if it was never shown.
    ensurePolished();
    // Checked before anything is written: a refused time or path leaves the store, the alarm
    // and the fields as they were.
    const QByteArray time =
        QByteArray::fromStdString(AlarmEntry::storedTime(view(stored(ui->MaskEdit1->fieldText()))));
    const QByteArray path = pathBytes.bytesFor(ui->Path->text());
    AlarmEntry::checkWavFilePath(view(path));
    const QByteArray amPm = stored(ui->AmList->currentText());
    // All three in one write, so that no tick ever sees the new time with the old AM/PM.
    store.writeProfileStrings(Section, std::array{ProfileValue{Time.key, view(time)},
                                                  ProfileValue{AmPm.key, view(amPm)},
                                                  ProfileValue{WavFile.key, view(path)}});

    // Reached only when all three are stored: after a failed write the alarm stays as it was
    // and the dialog stays open with what the user typed, instead of pretending success.
    setAlarmText(state, view(time), view(amPm));
    state.AlarmPlayed = 0;
    ui->MaskEdit1->setFieldText(QString::fromLocal8Bit(time)); // "07:30" for a typed "7 :30"
    ui->Path->setText(pathBytes.show(path));
    accept();
}
