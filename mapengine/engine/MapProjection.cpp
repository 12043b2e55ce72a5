// The map projections of the paint, members of the GL context.
#include "mapengine/render/GLContext.h"
#include "mapengine/view/MapView.h"

#include <GL/gl.h>

#include <cmath>

// Only the x and y scale of the computed modelview, mv[0] and mv[5], and a shift back by depth are
// loaded; the out box is the centre plus or minus the half extents returned.
void CGLContext::SetMapProjection2D(bool metric, float centreX, float centreY, double depth,
                                    float scale, float& xmin, float& ymin, float& xmax,
                                    float& ymax)
{
    int w = 1, h = 1;
    GetViewportSize(w, h);
    SetProjection(true, 0.1, 10000.0, 50.0, 1.0, 1.0);

    double mv[16], pr[16], halfWidth, halfHeight;
    mapview::MapProjectionMatrices(metric, centreY, scale, w, h, depth, mv, pr, halfWidth,
                                   halfHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(static_cast<float>(mv[0]), static_cast<float>(mv[5]), 1.0f);
    glTranslatef(0.0f, 0.0f, static_cast<float>(-depth));

    xmin = static_cast<float>(centreX - halfWidth);
    xmax = static_cast<float>(centreX + halfWidth);
    ymin = static_cast<float>(centreY - halfHeight);
    ymax = static_cast<float>(centreY + halfHeight);
}

// Matrices are column-major as GL stores them, entry [column * 4 + row]; eye coordinates are
// divided by their w unless it is 0, and a clip w of 0 gives 0, 0.
bool CGLContext::ProjectToScreen(const double projection[16], const double modelview[16], int w,
                                 int h, float x, float y, float z, float& wx, float& wy)
{
    const double in[4] = {x, y, z, 1.0};
    double eye[4], clip[4];
    for (int r = 0; r < 4; ++r)
        eye[r] = modelview[r] * in[0] + modelview[4 + r] * in[1] + modelview[8 + r] * in[2] +
                 modelview[12 + r] * in[3];
    if (eye[3] != 0)
        for (double& v : eye)
            v /= eye[3];
    for (int r = 0; r < 4; ++r)
        clip[r] = projection[r] * eye[0] + projection[4 + r] * eye[1] +
                  projection[8 + r] * eye[2] + projection[12 + r] * eye[3];
    const double nx = clip[3] != 0 ? clip[0] / clip[3] : 0;
    const double ny = clip[3] != 0 ? clip[1] / clip[3] : 0;
    // Pixels from the viewport centre: nx 0.5 in an 800-wide viewport gives wx 200.
    wx = static_cast<float>(w * nx / 2);
    wy = static_cast<float>(h * ny / 2);
    // True only for a point in front of the eye, eye z 0 or less, and inside the clip square.
    return eye[2] <= 0 && nx >= -1 && nx <= 1 && ny >= -1 && ny <= 1;
}
