// SPDX-License-Identifier: GPL-3.0-or-later
// The raster behind a device context, for drawing code that writes pixels itself.
#include "platform/GdiInternal.h"

#include "platform/DcImpl.h"

DcRaster DcRasterOf(CDC& dc) {
    DcRaster r;
    if (dc.m_impl->Ready()) {
        r.image = dc.m_impl->target;
        r.origin = dc.m_impl->origin;
        r.clip = dc.m_impl->clip;
    } else if (dc.m_impl->device != nullptr) {
        r.device = dc.m_impl->device;
        r.origin = dc.m_impl->origin;
        r.clip = dc.m_impl->clip;
    }
    return r;
}

void DcMarkDrawn(CDC& dc, const QRect& logical) {
    dc.m_impl->Touch(logical);
}

std::shared_ptr<void>& DcDibState(CDC& dc) {
    return dc.m_impl->dibState;
}
