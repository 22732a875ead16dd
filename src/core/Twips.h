#pragma once

class QPaintDevice;

// Twips (1/1440 inch) and device pixels of any paint device: the screen, a printer page, an
// image. pixels = twips x logical DPI / 1440, rounded to the nearest pixel.
class TwipsUmrechnung {
public:
    TwipsUmrechnung(double twipsProPixelX, double twipsProPixelY);
    explicit TwipsUmrechnung(const QPaintDevice& geraet);

    double twipsProPixelX() const { return proPixelX_; }
    double twipsProPixelY() const { return proPixelY_; }
    int pixelX(double twips) const;
    int pixelY(double twips) const;
    double twipsX(double pixel) const { return pixel * proPixelX_; }
    double twipsY(double pixel) const { return pixel * proPixelY_; }

private:
    double proPixelX_;
    double proPixelY_;
};

// Twips per pixel at a logical DPI (15 at 96 DPI).
double twipsProPixel(int dpi);
