#!/usr/bin/env python3
"""Statistics of the geocoding quality measurement (scripts/geocode-quality.sh).

  towns-input CODES_POSTAUX.json COMMUNES.json OUT.csv
      the town look-up input: every metropolitan row of the official post code
      list, by post code and the post office's spelling (libelleAcheminement),
      with its "ST"/"SAINT" and "CEDEX" forms, and the expected INSEE unit ids.
  paris12-input ADRESSE_PARIS.csv HOLDOUT.csv OUT.csv
      the City of Paris points (abbreviated labels) of the held-out addresses.
  report --holdout GEOCODED.csv [--streets LINES.geojsonl.gz] [--towns GEOCODED.csv]
         [--abbreviated GEOCODED.csv] [--communes COMMUNES.json] [--codes CODES_POSTAUX.json]
      the figures, the goals met or missed, and examples of every failure.

Python standard library only.
"""
import argparse
import collections
import csv
import gzip
import json
import math
import re
import sys
import unicodedata

# Result columns the geocode command appends after the input's own.
RESULT_COLUMNS = 7


def fold(text):
    """Upper-case ASCII letters and digits, single blanks: names compare so."""
    text = unicodedata.normalize("NFKD", text)
    text = "".join(c for c in text if not unicodedata.combining(c)).upper()
    text = text.replace("\u0152", "OE").replace("\u00c6", "AE")
    return " ".join(re.sub(r"[^A-Z0-9]+", " ", text).split())


def unit_id(insee):
    """The map's unit id of an INSEE code (Corsica's 2A/2B read as 20)."""
    code = re.sub(r"^2[AB]", "20", insee.upper())
    return int(code) if code.isdigit() else None


# --- town look-up input ------------------------------------------------------

def town_forms(label):
    """(form name, town text) pairs derived from the post office's spelling."""
    forms = [("libelle", label)]
    short = re.sub(r"\bSAINTE\b", "STE", re.sub(r"\bSAINT\b", "ST", label))
    if short != label:
        forms.append(("st", short))
    full = re.sub(r"\bSTE\b", "SAINTE", re.sub(r"\bST\b", "SAINT", label))
    if full != label:
        forms.append(("saint", full))
    forms.append(("cedex", label + " CEDEX"))
    if short != label:
        forms.append(("st-cedex", short + " CEDEX 01"))
    return forms


def saints_spelt(text):
    """Folded, "ST"/"STE" words spelt out."""
    return re.sub(r"\bSTE\b", "SAINTE", re.sub(r"\bST\b", "SAINT", fold(text)))


def towns_input(args):
    postal = json.load(open(args.codes, encoding="utf-8"))
    communes = json.load(open(args.communes, encoding="utf-8"))
    current = {c["code"] for c in communes if c.get("type") == "commune-actuelle"}
    # Arrondissements and merged communes lead to the commune of today.
    parent = {}
    for c in communes:
        if c.get("type") == "arrondissement-municipal" and c.get("commune"):
            parent[c["code"]] = c["commune"]
        elif c.get("type") in ("commune-deleguee", "commune-associee") and c.get("chefLieu"):
            parent.setdefault(c["code"], c["chefLieu"])
    expected = collections.defaultdict(set)
    unknown = []
    # A post office spelling that is, "ST"/"SAINT" and punctuation aside, the
    # very name of another commune served by the same code ("12410 SALLES
    # CURAN" is Arvieu's post office, and Salles-Curan's name) cannot tell the
    # two apart: either commune is right.
    named = collections.defaultdict(set)
    names = {c["code"]: c["nom"] for c in communes if c.get("type") == "commune-actuelle"}
    for r in postal:
        target = r["codeCommune"] if r["codeCommune"] in current else parent.get(r["codeCommune"])
        if target in current:
            named[(r["codePostal"], saints_spelt(names[target]))].add(unit_id(target))
    for r in postal:
        code = r["codeCommune"]
        if code[:2] in ("97", "98"):
            continue  # overseas: not on the demo map
        target = code if code in current else parent.get(code)
        if target not in current:
            unknown.append(r)
            continue
        also = named.get((r["codePostal"], saints_spelt(r["libelleAcheminement"])), set())
        for form, town in town_forms(r["libelleAcheminement"]):
            expected[(r["codePostal"], town, form)] |= {unit_id(target)} | also
    with open(args.out, "w", encoding="utf-8", newline="") as f:
        w = csv.writer(f, delimiter=";", lineterminator="\n")
        w.writerow(["adresse", "code postal", "ville", "pays", "insee attendus", "forme"])
        for (cp, town, form), ids in sorted(expected.items()):
            w.writerow(["", cp, town, "France", " ".join(str(i) for i in sorted(ids)), form])
    print(f"{len(expected)} lignes ; {len(unknown)} lignes de la liste sans commune actuelle connue "
          f"(ex. {[u['codeCommune'] + ' ' + u['nomCommune'] for u in unknown[:5]]})", file=sys.stderr)


# --- abbreviated labels of the City of Paris ----------------------------------

def paris12_input(args):
    """The City of Paris address points of the 1st and 2nd arrondissements
    ("30 AV DE L'OPERA") that the hold-out also holds (same number, within
    15 m): abbreviated labels of addresses kept out of the ranges."""
    held = collections.defaultdict(list)
    with open(args.holdout, encoding="utf-8-sig", newline="") as f:
        for r in list(csv.reader(f, delimiter=";"))[1:]:
            if len(r) >= 6 and r[1] in ("75001", "75002"):
                number, _ = split_number(r[0])
                held[(r[1], number)].append((float(r[4]), float(r[5])))
    kept = 0
    with open(args.points, encoding="utf-8", newline="") as f, \
            open(args.out, "w", encoding="utf-8", newline="") as out:
        w = csv.writer(out, delimiter=";", lineterminator="\n")
        w.writerow(["adresse", "code postal", "ville", "pays", "lon", "lat"])
        for r in csv.DictReader(f, delimiter=";"):
            try:
                lat, lon = (float(v) for v in r["Geometry X Y"].split(","))
                cp = "750%02d" % int(r["C_AR"])
                number = int(r["N_VOIE"])
            except (KeyError, ValueError):
                continue
            if any(metres(lon, lat, x, y) < 15 for x, y in held.get((cp, number), ())):
                w.writerow([r["L_ADR"], cp, "PARIS", "FRANCE", lon, lat])
                kept += 1
    print(f"{kept} adresses de la Ville de Paris tenues à l'écart", file=sys.stderr)


# --- reading the geocoded files ---------------------------------------------

def read_geocoded(path):
    """Header and rows (input fields, result dict) of a geocode output."""
    with open(path, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f, delimiter=";"))
    header, out = rows[0], []
    for r in rows[1:]:
        if len(r) < RESULT_COLUMNS + 4:
            continue
        res = r[-RESULT_COLUMNS:]
        out.append((r[:-RESULT_COLUMNS], {
            "level": int(res[0]), "status": int(res[1]), "message": res[2],
            "lon": float(res[3]) if res[3] else None, "lat": float(res[4]) if res[4] else None,
            "unit": int(res[5]) if res[5] else None, "unit_name": res[6]}))
    return header, out


def metres(lon1, lat1, lon2, lat2):
    r = 6371008.8
    p1, p2 = math.radians(lat1), math.radians(lat2)
    dp, dl = p2 - p1, math.radians(lon2 - lon1)
    a = math.sin(dp / 2) ** 2 + math.cos(p1) * math.cos(p2) * math.sin(dl / 2) ** 2
    return 2 * r * math.asin(math.sqrt(min(1.0, a)))


def quantile(values, q):
    if not values:
        return float("nan")
    v = sorted(values)
    k = (len(v) - 1) * q
    lo, hi = math.floor(k), math.ceil(k)
    return v[lo] + (v[hi] - v[lo]) * (k - lo)


def pct(n, total):
    return 100.0 * n / total if total else float("nan")


def goal(ok, text):
    return f"  [{'atteint' if ok else 'MANQUÉ'}] {text}"


# --- streets on the map -------------------------------------------------------

def street_key(name):
    """A street name folded, "Ier" and "Premier" read as "1er": the address
    base writes "Pierre Ier" where the street lines write "Pierre 1er"."""
    return re.sub(r"\b(IER|PREMIER)\b", "1ER", fold(name))


class StreetIndex:
    """Named street lines by folded name, as boxes: a street is on the map
    near a point when a line of its name passes within ~300 m."""

    def __init__(self, path):
        self.boxes = collections.defaultdict(list)
        opener = gzip.open if path.endswith(".gz") else open
        with opener(path, "rt", encoding="utf-8") as f:
            for line in f:
                feat = json.loads(line)
                name = street_key(feat["properties"].get("name") or "")
                coords = feat["geometry"]["coordinates"]
                if not name or not coords:
                    continue
                xs = [c[0] for c in coords]
                ys = [c[1] for c in coords]
                self.boxes[name].append((min(xs), min(ys), max(xs), max(ys)))

    def has(self, street, lon, lat, margin=0.004):
        for x0, y0, x1, y1 in self.boxes.get(street_key(street), ()):
            if x0 - margin <= lon <= x1 + margin and y0 - margin <= lat <= y1 + margin:
                return True
        return False


NUMBER = re.compile(r"^\s*(\d+)\s*(bis|ter|quater|[a-z])?\b\s*,?\s*", re.IGNORECASE)


def split_number(line):
    m = NUMBER.match(line)
    return (int(m.group(1)), line[m.end():]) if m else (0, line.strip())


# --- report -------------------------------------------------------------------

def report_streets(path, streets_path, examples):
    header, rows = read_geocoded(path)
    index = StreetIndex(streets_path) if streets_path else None
    on_map, off_map, monaco = [], [], []
    for fields, res in rows:
        street, cp, town, country, lon, lat = fields[:6]
        item = (fields, res, float(lon), float(lat))
        if fold(country) not in ("FRANCE", ""):
            monaco.append(item)
        elif index is None or index.has(split_number(street)[1], float(lon), float(lat)):
            on_map.append(item)
        else:
            off_map.append(item)
    print(f"\n== Adresses tenues à l'écart ({path}) : {len(rows)} lignes")
    print(f"  France, rue présente sur la carte près du point : {len(on_map)}" +
          ("" if index else " (sans index des rues : toutes comptées)"))
    print(f"  France, rue absente des voies de la carte : {len(off_map)}")
    print(f"  autres pays (Monaco) : {len(monaco)}")
    figures = {}
    for title, items in (("France, rue sur la carte", on_map), ("Monaco", monaco),
                         ("France, rue absente de la carte", off_map)):
        if not items:
            continue
        figures[title] = street_block(title, items, examples if title != "France, rue absente de la carte" else 3)
    everything = on_map + off_map
    if everything:
        # Every held-out address of France, its street on the map or not (a
        # pedestrian street, a private one): what a user's file meets.
        figures["France, toutes"] = street_block("France, toutes les adresses tenues \u00e0 l'\u00e9cart",
                                                 everything, 0)
        print("\n  Objectif (France, toutes les adresses tenues \u00e0 l'\u00e9cart) :")
        print(goal(figures["France, toutes"]["l56"] >= 97.0,
                   f"niveau 5 ou 6 >= 97 % : {figures['France, toutes']['l56']:.2f} %"))
    f = figures.get("France, rue sur la carte")
    if f:
        print("\n  Objectifs (France, rue sur la carte) :")
        print(goal(f["l56"] >= 95.0, f"niveau 5 ou 6 >= 95 % : {f['l56']:.2f} %"))
        print(goal(f["median6"] <= 20.0, f"erreur médiane au niveau 6 <= 20 m : {f['median6']:.1f} m"))
        print(goal(f["far6"] < 2.0, f"niveau 6 à plus de 100 m < 2 % : {f['far6']:.2f} %"))
    return figures


def street_block(title, items, examples):
    n = len(items)
    by_level = collections.Counter(res["level"] for _, res, _, _ in items)
    dist = {6: [], 5: []}
    far6, level4, level5 = [], [], []
    for fields, res, lon, lat in items:
        lvl = res["level"]
        if lvl in dist and res["lon"] is not None:
            d = metres(res["lon"], res["lat"], lon, lat)
            dist[lvl].append(d)
            if lvl == 6 and d > 100:
                far6.append((d, fields, res))
            if lvl == 5:
                level5.append((d, fields, res))
        elif lvl < 5:
            level4.append((fields, res))
    print(f"\n-- {title} : {n} adresses")
    below = sum(c for l, c in by_level.items() if l < 4)
    for label, c in (("niveau 6 (numéro)", by_level[6]), ("niveau 5 (rue)", by_level[5]),
                     ("niveau 4 (commune)", by_level[4]), ("niveau < 4", below)):
        print(f"  {label:20s} {c:7d}  {pct(c, n):6.2f} %")
    for lvl in (6, 5):
        d = dist[lvl]
        if d:
            print(f"  distance au point vrai, niveau {lvl} : médiane {quantile(d, .5):.1f} m, "
                  f"p90 {quantile(d, .9):.1f} m, p95 {quantile(d, .95):.1f} m ({len(d)} résultats)")
    print(f"  niveau 6 à plus de 100 m : {len(far6)} ({pct(len(far6), len(dist[6])):.2f} % du niveau 6)")
    if examples:
        show("niveau 6 à plus de 100 m", [f"{d:7.0f} m  {';'.join(f[:4])}  -> {r['unit_name']}"
                                          for d, f, r in sorted(far6, reverse=True, key=lambda t: t[0])], examples)
        show("niveau 5 (numéro hors des plages)", [f"{d:7.0f} m  {';'.join(f[:4])}" for d, f, r in level5], examples)
        reasons = collections.Counter(street_failure(f, r) for f, r in level4)
        for reason, c in reasons.most_common(6):
            print(f"  niveau < 5 : {c} x {reason}")
        show("niveau < 5", [f"{';'.join(f[:4])} -> niveau {r['level']} statut {r['status']} {r['unit_name']}"
                            for f, r in level4], examples)
    return {"n": n, "l56": pct(by_level[6] + by_level[5], n), "median6": quantile(dist[6], .5),
            "far6": pct(len(far6), len(dist[6]))}


# A suffix as the sources write it: lower case (national base), one capital (City of Paris).
SUFFIX = re.compile(r"^\s*\d+\s*(bis|ter|quater|[a-z]{1,2}|[A-Z])\s")
ABBREVIATED_TYPE = re.compile(r"^\s*\d*\s*(PL|PAS|GAL|SQ|IMP|ALL|CHE|CRS|VLA|CITE|QUAI|PT|PTE|RPT|HAM)\b")


def street_failure(fields, res):
    """Why a real address on a street of the map stayed below level 5."""
    m = SUFFIX.match(fields[0])
    if ABBREVIATED_TYPE.match(fields[0]):
        return "type de voie abrégé que la table des abréviations ne connaît pas (PL sans point, PAS, GAL...)"
    if m and m.group(1).lower() not in ("b", "bis", "t", "ter"):
        return ("suffixe de numéro autre que b/bis/t/ter (a, c, v, s...) : le découpage du numéro le laisse "
                "devant le nom de la rue, qui n'est plus reconnu")
    return f"niveau {res['level']} statut {res['status']} {res['message']}".strip()


def show(title, lines, count):
    if lines:
        print(f"  exemples, {title} ({len(lines)}) :")
        for line in lines[:count]:
            print(f"    {line}")


def fold_punct(text):
    """Folded, hyphens and apostrophes kept apart from blanks (the map's collation)."""
    text = unicodedata.normalize("NFKD", text)
    text = "".join(c for c in text if not unicodedata.combining(c)).upper()
    return " ".join(text.replace("\u0152", "OE").split())


class CommuneTable:
    """The map's own source of communes (decoupage-administratif) and post codes
    (the official list when given, else the commune list's)."""

    def __init__(self, path, codes_path=None):
        self.by_code = collections.defaultdict(set)
        self.name = {}
        self.former = collections.defaultdict(set)  # folded names of merged communes, by today's unit
        self.parent = {}  # former commune or arrondissement -> today's commune
        for c in json.load(open(path, encoding="utf-8")):
            if c.get("type") in ("commune-deleguee", "commune-associee") and c.get("chefLieu"):
                self.former[unit_id(c["chefLieu"])].add(fold(c["nom"]))
                self.parent.setdefault(unit_id(c["code"]), unit_id(c["chefLieu"]))
            elif c.get("type") == "arrondissement-municipal" and c.get("commune"):
                self.parent[unit_id(c["code"])] = unit_id(c["commune"])
            if c.get("type") != "commune-actuelle" or c.get("zone") != "metro":
                continue
            uid = unit_id(c["code"])
            self.name[uid] = c["nom"]
            if not codes_path:
                for cp in c.get("codesPostaux", []):
                    self.by_code[cp].add(uid)
        if codes_path:
            for r in json.load(open(codes_path, encoding="utf-8")):
                uid = unit_id(r["codeCommune"])
                self.by_code[r["codePostal"]].add(uid)
                self.by_code[r["codePostal"]].add(self.parent.get(uid, uid))

    @staticmethod
    def key(cp, town, wanted):
        """A row's post code, town (Cedex cut, ST/STE spelt out) and expected units."""
        base = re.sub(r"\s+CEDEX.*$", "", town)
        full = fold(re.sub(r"\bSTE\b", "SAINTE", re.sub(r"\bST\b", "SAINT", base)))
        return (cp, full, tuple(sorted(wanted)))

    def why(self, cp, town, wanted, form, right_keys, result):
        """The reason a row failed, from the data alone."""
        if result["status"] == 0 and result["level"] < 4:
            return "commune trouvée mais sans contour sur la carte : pas de position"
        units = self.by_code.get(cp, set())
        if not units & wanted:
            return ("code postal absent de la table de la carte pour la commune attendue "
                    "(la liste officielle et la liste des communes diffèrent)")
        if form != "libelle" and self.key(cp, town, wanted) in right_keys:
            return f"forme « {form} » : échoue alors que l'orthographe de la Poste réussit"
        base = re.sub(r"\s+CEDEX.*$", "", town)
        names = [self.name[u] for u in wanted if u in self.name]
        full = fold(re.sub(r"\bSTE\b", "SAINTE", re.sub(r"\bST\b", "SAINT", base)))
        if any(full in self.former[u] for u in wanted) and not any(fold(n) == full for n in names):
            return "nom d'une ancienne commune (déléguée ou associée) : la carte ne nomme que la commune d'aujourd'hui"
        if any(("\u0152" in n or "\u0153" in n or "\u00c6" in n or "\u00e6" in n) for n in names):
            return ("ligature Œ/Æ : une lettre dans le nom de la carte, deux chez la Poste "
                    "(la collation compare position par position)")
        if any(fold_punct(n) == fold_punct(base) for n in names):
            return "même nom à la casse et aux accents près : le géocodeur devrait le trouver"
        if any(fold(n) == full for n in names):
            return ("le nom ne diffère que par les tirets, apostrophes ou blancs, ou par un ST-/STE- en tête "
                    "(la Poste écrit des blancs, la carte des tirets)")
        return "l'orthographe de la Poste est un autre nom que celui de la commune"


def report_towns(path, examples, communes_path=None, codes_path=None):
    header, rows = read_geocoded(path)
    table = CommuneTable(communes_path, codes_path) if communes_path else None
    n = len(rows)
    right, several, wrong, missing = [], [], [], []
    per_form = collections.defaultdict(collections.Counter)
    for fields, res in rows:
        wanted = {int(x) for x in fields[4].split()}
        form = fields[5]
        if res["status"] == 4:
            kind = "several"
            several.append((fields, res))
        elif res["level"] == 4 and res["unit"] in wanted:
            kind = "right"
            right.append((fields, res))
        elif res["level"] >= 4 and res["unit"] is not None:
            kind = "wrong"
            wrong.append((fields, res))
        else:
            kind = "missing"
            missing.append((fields, res))
        per_form[form][kind] += 1
    print(f"\n== Recherche de commune, liste officielle des codes postaux ({n} lignes, métropole et Corse)")
    print(f"  bonne commune : {len(right)} ({pct(len(right), n):.3f} %)")
    print(f"  « plusieurs communes » (statut 4) : {len(several)} ({pct(len(several), n):.3f} %)")
    print(f"  mauvaise commune : {len(wrong)}")
    print(f"  non trouvée : {len(missing)} ({pct(len(missing), n):.3f} %)")
    for form, c in sorted(per_form.items()):
        t = sum(c.values())
        print(f"  forme {form:9s}: {t:6d} lignes, bonne {pct(c['right'], t):7.3f} %, plusieurs {c['several']}, "
              f"mauvaise {c['wrong']}, non trouvée {c['missing']}")
    print("\n  Objectifs :")
    print(goal(pct(len(right), n) >= 99.5, f"bonne commune >= 99,5 % : {pct(len(right), n):.3f} %"))
    print(goal(not wrong, f"aucune mauvaise commune : {len(wrong)}"))
    def line(f, r):
        return (f"{f[1]} {f[2]} (attendu {f[4]}, {f[5]}) -> niveau {r['level']} statut {r['status']} "
                f"unité {r['unit']} {r['unit_name']}")
    if table:
        right_keys = {table.key(f[1], f[2], {int(x) for x in f[4].split()}) for f, r in right if f[5] == "libelle"}
        for title, items in (("mauvaise commune", wrong), ("non trouvée", missing)):
            reasons = collections.defaultdict(list)
            for f, r in items:
                wanted = {int(x) for x in f[4].split()}
                reasons[table.why(f[1], f[2], wanted, f[5], right_keys, r)].append(line(f, r))
            for reason, lines in sorted(reasons.items(), key=lambda t: -len(t[1])):
                print(f"  {title} : {len(lines)} x {reason}")
                for l in lines[:3]:
                    print(f"      {l}")
    show("mauvaise commune", [line(f, r) for f, r in wrong], examples)
    show("non trouvée", [line(f, r) for f, r in missing], examples)
    show("plusieurs communes", [line(f, r) for f, r in several], examples)
    reasons = collections.Counter((r["level"], r["status"]) for _, r in missing)
    for (lvl, st), c in reasons.most_common(5):
        print(f"  non trouvée : {c} x niveau {lvl} statut {st}")


def report(args):
    if args.abbreviated:
        header, rows = read_geocoded(args.abbreviated)
        items = [(f, r, float(f[4]), float(f[5])) for f, r in rows]
        print(f"\n== Libellés abrégés de la Ville de Paris (1er et 2e, « 30 AV DE L'OPERA »), "
              f"adresses tenues à l'écart : {len(items)}")
        street_block("libellés abrégés", items, args.examples)
    if args.holdout:
        report_streets(args.holdout, args.streets, args.examples)
    if args.towns:
        report_towns(args.towns, args.examples, args.communes, args.codes)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = p.add_subparsers(dest="command", required=True)
    t = sub.add_parser("towns-input")
    t.add_argument("codes")
    t.add_argument("communes")
    t.add_argument("out")
    t.set_defaults(run=towns_input)
    a = sub.add_parser("paris12-input")
    a.add_argument("points")
    a.add_argument("holdout")
    a.add_argument("out")
    a.set_defaults(run=paris12_input)
    r = sub.add_parser("report")
    r.add_argument("--holdout")
    r.add_argument("--streets")
    r.add_argument("--towns")
    r.add_argument("--abbreviated", help="geocoded output of paris12-input")
    r.add_argument("--communes", help="communes.json of the map's commune list, to explain failures")
    r.add_argument("--codes", help="the official post code list, the map's post code source")
    r.add_argument("--examples", type=int, default=12)
    r.set_defaults(run=report)
    args = p.parse_args()
    args.run(args)


if __name__ == "__main__":
    main()
