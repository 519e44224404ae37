/*
 * Returns the fixed French texts of the interface as new QStrings built from literals, with no
 * state and no translation lookup.
 */
#include "utils/langue.h"

QString Langue::tous()
{
    return QStringLiteral("Tous");
}

// Tells the user how to re-save the UTF-8 export in the ANSI encoding so that Excel shows the
// accented characters correctly.
QString Langue::exportCSVBody()
{
    return QStringLiteral("Fichier d'exportation compatible avec Excel.\n"
                          "Si les caractères accentuées ne s'affichent pas bien dans Excel, suivre les étapes suivantes: \n"
                          "1. Fermer le fichier s'il est encore ouvert dans Excel1. Ouvrir Bloc-note (Notepad en anglais)\n"
                          "2. Faire Fichier > Ouvrir et choisir le fichier CSV d'exportation \n"
                          "3. Faire Fichier > Enregistrer sous ...\n"
                          "4. Modifier Encodge UTF-8 pour ANSI\n"
                          "5. Cliquer Enregistrer \n"
                          "6. Ouvrir le fichier avec Excel, les accents devraient s'afficher correctement.");
}
