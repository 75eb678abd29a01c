#pragma once

#include <QString>
#include <QStringList>

// Paths of the images built into telequill_resources. The images are drawn
// at build time by tools/make-images.
namespace telequill::resources {

// Keyboard button faces: header-less 24-bit DIBs, 46 x 45.
inline const QString NormalFace = QStringLiteral(":/faces/KEYNORMAL");
inline const QString HoverFace = QStringLiteral(":/faces/KEYHOVER");
inline const QString DownFace = QStringLiteral(":/faces/KEYDOWN");

// Every image also comes drawn at twice the resolution, for screens with a
// device pixel ratio of 2; its path is the 1x path with "@2x" before any
// extension (":/faces/KEYNORMAL@2x", ":/pictures/red_a@2x.bmp").
QString doubleResolutionPath(const QString &path);

// The keyboard's caption face and its licence (SIL Open Font License 1.1).
inline const QString CaptionFontFile = QStringLiteral(":/fonts/LiberationSans-Bold.ttf");
inline const QString CaptionFontLicence = QStringLiteral(":/fonts/LiberationSans-Bold.copyright");

// Picture buttons: 24-bit .bmp files, white is transparent.
inline const QString RedAPicture = QStringLiteral(":/pictures/red_a.bmp");
inline const QString GreenBPicture = QStringLiteral(":/pictures/green_b.bmp");
inline const QString YellowCPicture = QStringLiteral(":/pictures/yellow_c.bmp");
inline const QString BlueDPicture = QStringLiteral(":/pictures/blue_d.bmp");
inline const QString SenderPicture = QStringLiteral(":/pictures/sender.bmp");
inline const QString HdmiPicture = QStringLiteral(":/pictures/hdmi.bmp");
inline const QString SourcePicture = QStringLiteral(":/pictures/source.bmp");
inline const QString PowerPicture = QStringLiteral(":/pictures/power.bmp");

// Every size the icon is drawn at, in pixels, smallest first.
inline constexpr int IconSizes[] = {16, 32, 48, 64, 128, 256};

// The icon's PNG files, one per size in IconSizes.
QStringList iconFiles();
// The icon's PNG file of one size in IconSizes.
QString iconFile(int size);

} // namespace telequill::resources
