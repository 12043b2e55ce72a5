#!/usr/bin/python3
"""The peer of the Hauts-de-Seine reference view (MapEngine_bench
BM_ViewWarm/2): the communes around Paris filled and outlined, with the
départements and régions outlines, drawn by Mapnik (Debian python3-mapnik,
one thread, antialiased) over the same extent at 1280 x 1024: around
2.24 E 48.85 N, 30 m a pixel as the engine projects (a degree of latitude
is 111,212.38 m, one of longitude that times the cosine of the centre's
latitude). Prints the first and the median frame times.

Skips with a message (exit 0) when python3-mapnik or the open data
(../shared/data from the project root, or --data) is absent.

    bench/peer/mapnik_hauts_de_seine.py [--data DIR] [--runs N]
"""
import argparse
import os
import statistics
import sys
import time

WIDTH, HEIGHT = 1280, 1024
CENTRE = (2.24, 48.85)
METRES_PER_PIXEL = 30.0
METRES_PER_DEGREE = 111212.38
LONGLAT = "+proj=longlat +datum=WGS84 +no_defs"
# Plate carrée true at the centre's latitude on the sphere of the engine's degree.
VIEW_SRS = ("+proj=eqc +lat_ts=%g +lat_0=%g +lon_0=%g +x_0=0 +y_0=0 +R=%.1f +units=m +no_defs"
            % (CENTRE[1], CENTRE[1], CENTRE[0], METRES_PER_DEGREE * 180 / 3.141592653589793))
# The départements whose communes reach into the view.
DEPARTEMENTS = ["75", "78", "91", "92", "93", "94", "95"]


def skip(message):
    print("skipped: " + message)
    sys.exit(0)


def default_data():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    for candidate in (os.path.join(root, "..", "shared", "data"), "/work/shared/data"):
        if os.path.isdir(os.path.join(candidate, "france-admin")):
            return os.path.normpath(candidate)
    return None


def commune_files(data):
    folder = os.path.join(data, "france-admin", "communes")
    names = sorted(os.listdir(folder))
    return [os.path.join(folder, n) for code in DEPARTEMENTS for n in names if n.startswith("communes-%s-" % code)]


def style(mapnik, name, fill=None, line=None, width=1.0):
    s = mapnik.Style()
    r = mapnik.Rule()
    if fill:
        p = mapnik.PolygonSymbolizer()
        p.fill = mapnik.Color(*fill)
        r.symbols.append(p)
    if line:
        l = mapnik.LineSymbolizer()
        l.stroke = mapnik.Color(*line)
        l.stroke_width = width
        r.symbols.append(l)
    s.rules.append(r)
    return name, s


def build_map(mapnik, data):
    m = mapnik.Map(WIDTH, HEIGHT, VIEW_SRS)
    m.background = mapnik.Color(184, 211, 236)
    for name, s in (style(mapnik, "communes", fill=(252, 250, 242), line=(200, 195, 190)),
                    style(mapnik, "departements", line=(150, 150, 150)),
                    style(mapnik, "regions", line=(140, 90, 150), width=2.0)):
        m.append_style(name, s)
    layers = [("communes", f) for f in commune_files(data)]
    layers.append(("departements", os.path.join(data, "france-admin", "departements-avec-outre-mer.geojson")))
    layers.append(("regions", os.path.join(data, "france-admin", "regions-avec-outre-mer.geojson")))
    for i, (styleName, path) in enumerate(layers):
        layer = mapnik.Layer("%s-%d" % (styleName, i), LONGLAT)
        layer.datasource = mapnik.Datasource(type="geojson", file=path)
        layer.styles.append(styleName)
        m.layers.append(layer)
    half_w, half_h = WIDTH * METRES_PER_PIXEL / 2, HEIGHT * METRES_PER_PIXEL / 2
    m.zoom_to_box(mapnik.Box2d(-half_w, -half_h, half_w, half_h))
    return m


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", default=None)
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()
    try:
        import mapnik
    except ImportError:
        skip("python3-mapnik is not installed (apt-get install python3-mapnik)")
    data = args.data or default_data()
    if not data or not os.path.isdir(os.path.join(data, "france-admin", "communes")):
        skip("no open data (france-admin) under ../shared/data; give --data DIR")

    m = build_map(mapnik, data)
    image = mapnik.Image(WIDTH, HEIGHT)
    times = []
    for _ in range(max(1, args.runs) + 1):
        start = time.perf_counter()
        mapnik.render(m, image)
        times.append((time.perf_counter() - start) * 1000)
    first, warm = times[0], times[1:]
    print("peer HautsDeSeine %dx%d (%d layers): first %.1f ms, median %.1f ms over %d frames"
          % (WIDTH, HEIGHT, len(m.layers), first, statistics.median(warm), len(warm)))


if __name__ == "__main__":
    main()
