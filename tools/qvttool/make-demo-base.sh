#!/usr/bin/env bash
# Makes the directory edition's demonstration base: example companies (their
# names say they are examples) at real Paris addresses of the Base Adresse
# Nationale (../shared/data/addresses/ban-75-paris.csv.gz), as a .qvt of the
# directory's variant.
#   make-demo-base.sh <data folder> <qvttool> <out.qvt>
# Without the data the base is not made, and the reason is printed.
set -euo pipefail
data=$1 qvttool=$2 out=$3
ban="$data/addresses/ban-75-paris.csv.gz"
if [ ! -f "$ban" ]; then
  echo "make-demo-base: $ban absent: no demonstration base (see ../shared/data/README.md)" >&2
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# number;street;post code -> example name;activity code;activity label.
# Only the addresses found in the file are written, with the file's own text.
cat > "$work/wanted" <<'LIST'
10;Rue de Rivoli;75004|Exemple - Boulangerie du Marais|1071C|Boulangerie et boulangerie-pâtisserie
55;Rue du Faubourg Saint-Honoré;75008|Exemple - Galerie Saint-Honoré|4778C|Autres commerces de détail spécialisés divers
1;Rue de la Paix;75002|Exemple - Joaillerie de la Paix|4777Z|Commerce de détail d'articles d'horlogerie et de bijouterie
30;Avenue de l'Opéra;75002|Exemple - Librairie de l'Opéra|4761Z|Commerce de détail de livres en magasin spécialisé
3;Place des Vosges;75004|Exemple - Salon de thé des Vosges|5630Z|Débits de boissons
20;Rue de la Roquette;75011|Exemple - Atelier de la Roquette|7410Z|Activités spécialisées de design
15;Rue des Martyrs;75009|Exemple - Fromagerie des Martyrs|4729Z|Autres commerces de détail alimentaires en magasin spécialisé
12;Boulevard Saint-Michel;75006|Exemple - Papeterie Saint-Michel|4762Z|Commerce de détail de journaux et papeterie en magasin spécialisé
40;Rue du Bac;75007|Exemple - Pâtisserie du Bac|1071D|Pâtisserie
5;Rue Mouffetard;75005|Exemple - Primeur Mouffetard|4721Z|Commerce de détail de fruits et légumes en magasin spécialisé
LIST
{
  printf 'Nom;Enseigne;Adresse;CP;Ville;Pays;NAF;Label NAF\r\n'
  zcat "$ban" | awk -F';' -v list="$work/wanted" '
    BEGIN {
      while ((getline line < list) > 0) {
        split(line, part, "|")
        order[++n] = part[1]; name[part[1]] = part[2]; naf[part[1]] = part[3]; label[part[1]] = part[4]
      }
    }
    # Plain numbers only (no "bis"), the first row of each address.
    $4 == "" { key = $3 ";" $5 ";" $6; if ((key in name) && !(key in found)) found[key] = $3 " " $5 ";" $6 }
    END {
      for (i = 1; i <= n; ++i) {
        k = order[i]
        if (k in found)
          printf "%s;Entreprise fictive;%s;Paris;France;%s;%s\r\n", name[k], found[k], naf[k], label[k]
      }
    }'
} > "$work/demo.csv"
mkdir -p "$(dirname "$out")"
"$qvttool" csv2qvt "$work/demo.csv" "$out.tmp" --tag QOZ --text "Base de démonstration"
mv "$out.tmp" "$out"
