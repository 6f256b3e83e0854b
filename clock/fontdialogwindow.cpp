// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock/fontdialogwindow.h"

#include "platform/guardedhandler.h"
#include "ui_fontdialogwindow.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <array>
#include <utility>

namespace {

// The sixteen colours a classic font dialog offers.
const std::array<std::pair<const char*, QRgb>, 16> StandardColours{{
    {"Black", 0x000000},
    {"Maroon", 0x800000},
    {"Green", 0x008000},
    {"Olive", 0x808000},
    {"Navy", 0x000080},
    {"Purple", 0x800080},
    {"Teal", 0x008080},
    {"Gray", 0x808080},
    {"Silver", 0xc0c0c0},
    {"Red", 0xff0000},
    {"Lime", 0x00ff00},
    {"Yellow", 0xffff00},
    {"Blue", 0x0000ff},
    {"Fuchsia", 0xff00ff},
    {"Aqua", 0x00ffff},
    {"White", 0xffffff},
}};

// Sizes are offered in points, as font dialogs do, and kept in pixels at the 96 pixels per inch
// the forms are laid out for; a size chosen in whole points comes back to the same points.
constexpr double PixelsPerPoint = 96.0 / 72.0;
constexpr int MaxPoints = 999;

enum Style { Regular, Italic, Bold, BoldItalic };

QIcon swatch(const QColor& colour) {
    QPixmap pixmap(24, 12);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

} // namespace

FontDialogWindow::FontDialogWindow(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::FontDialogWindow>()) {
    ui->setupUi(this);
    for (const auto& [name, rgb] : StandardColours)
        ui->colourBox->addItem(swatch(QColor(rgb)), QString::fromLatin1(name), QColor(rgb));
    standardColours = ui->colourBox->count();
    ui->sizeBox->setValidator(new QIntValidator(1, MaxPoints, ui->sizeBox));

    connectGuarded(ui->faceBox, &QComboBox::editTextChanged, this, &FontDialogWindow::refresh);
    connectGuarded(ui->sizeBox, &QComboBox::editTextChanged, this, &FontDialogWindow::refresh);
    for (QComboBox* box : {ui->styleBox, ui->colourBox})
        connectGuarded(box, &QComboBox::currentIndexChanged, this, &FontDialogWindow::refresh);
    for (QCheckBox* box : {ui->strikeOutBox, ui->underlineBox})
        connectGuarded(box, &QCheckBox::toggled, this, &FontDialogWindow::refresh);
}

FontDialogWindow::~FontDialogWindow() = default;

void FontDialogWindow::setChoice(const FontChoice& choice) {
    const QFont& font = choice.font;
    const int face = ui->faceBox->findText(font.family());
    if (face >= 0)
        ui->faceBox->setCurrentIndex(face);
    // a face not installed (a substituted one) keeps its own name
    ui->faceBox->setEditText(font.family());
    ui->styleBox->setCurrentIndex(font.bold() ? (font.italic() ? BoldItalic : Bold)
                                              : (font.italic() ? Italic : Regular));
    ui->sizeBox->setEditText(QString::number(qRound(font.pixelSize() / PixelsPerPoint)));
    ui->strikeOutBox->setChecked(font.strikeOut());
    ui->underlineBox->setChecked(font.underline());
    selectColour(choice.colour);
    refresh();
}

FontChoice FontDialogWindow::choice() const {
    const int style = ui->styleBox->currentIndex();
    QFont font(ui->faceBox->currentText().trimmed());
    font.setPixelSize(qRound(ui->sizeBox->currentText().toInt() * PixelsPerPoint));
    font.setBold(style == Bold || style == BoldItalic);
    font.setItalic(style == Italic || style == BoldItalic);
    font.setStrikeOut(ui->strikeOutBox->isChecked());
    font.setUnderline(ui->underlineBox->isChecked());
    return {font, ui->colourBox->currentData().value<QColor>()};
}

// A colour that is none of the sixteen (the desktop's window-text colour, say) gets an item of
// its own, so that accepting the dialog unchanged keeps it.
void FontDialogWindow::selectColour(const QColor& colour) {
    while (ui->colourBox->count() > standardColours)
        ui->colourBox->removeItem(standardColours);
    int index = ui->colourBox->findData(colour);
    if (index < 0) {
        ui->colourBox->addItem(swatch(colour), colour.name(), colour);
        index = standardColours;
    }
    ui->colourBox->setCurrentIndex(index);
}

// Shows the sample in the choice, and allows OK only for a face and a whole number of points.
void FontDialogWindow::refresh() {
    const bool complete = !ui->faceBox->currentText().trimmed().isEmpty() &&
                          ui->sizeBox->lineEdit()->hasAcceptableInput();
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(complete);
    if (!complete)
        return;
    const FontChoice current = choice();
    ui->sampleLabel->setFont(current.font);
    QPalette palette = ui->sampleLabel->palette();
    palette.setColor(QPalette::WindowText, current.colour);
    ui->sampleLabel->setPalette(palette);
}
