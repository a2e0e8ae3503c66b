// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the picture tests: sampling a picture's own image.
#include "PictureTestSupport.h"

PixelSampler ImageSampler(CPicture& picture) {
    return [&picture](int x, int y) {
        const CImageBuffer& image = picture.m_image;
        const std::uint8_t* p =
            image.PixelAddress(image.m_rcImage.left + x, image.m_rcImage.top + y);
        if (image.m_nFormat == PixelIndexed8) {
            const RGBQUAD& q = picture.GetColorTable()[*p];
            return Rgb{q.rgbRed, q.rgbGreen, q.rgbBlue};
        }
        return Rgb{p[2], p[1], p[0]};
    };
}
