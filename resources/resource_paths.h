#pragma once

#include <QString>
#include <QStringList>

// Paths of the images built into telequill_resources. The images are drawn
// at build time by tools/make-images.
namespace telequill::resources {

// Keyboard button faces: header-less 24-bit DIBs, 46 x 45.
inline const QString kKeyNormal = QStringLiteral(":/faces/KEYNORMAL");
inline const QString kKeyHover = QStringLiteral(":/faces/KEYHOVER");
inline const QString kKeyDown = QStringLiteral(":/faces/KEYDOWN");

// Picture buttons: 24-bit .bmp files, white is transparent.
inline const QString kRedA = QStringLiteral(":/pictures/red_a.bmp");
inline const QString kGreenB = QStringLiteral(":/pictures/green_b.bmp");
inline const QString kYellowC = QStringLiteral(":/pictures/yellow_c.bmp");
inline const QString kBlueD = QStringLiteral(":/pictures/blue_d.bmp");
inline const QString kSender = QStringLiteral(":/pictures/sender.bmp");
inline const QString kHdmi = QStringLiteral(":/pictures/hdmi.bmp");
inline const QString kSource = QStringLiteral(":/pictures/source.bmp");
inline const QString kPower = QStringLiteral(":/pictures/power.bmp");

// The window icon's PNG files, smallest first; add each to one QIcon.
QStringList iconFiles();

} // namespace telequill::resources
