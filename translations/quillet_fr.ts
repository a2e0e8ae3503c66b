<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>Strings</name>
    <message>
        <source>About %1...</source>
        <translation>À propos de %1...</translation>
    </message>
    <message>
        <source>View thumbnails</source>
        <translation>Afficher les miniatures</translation>
    </message>
    <message>
        <source>Enlarge the selected image</source>
        <translation>Agrandir l&apos;image sélectionnée</translation>
    </message>
    <message>
        <source>There are no JPEG images in the current directory.
The application will not run without images to display.</source>
        <translation>Le dossier actuel ne contient aucune image JPEG.
L&apos;application ne peut pas fonctionner sans images à afficher.</translation>
    </message>
    <message>
        <source>First image</source>
        <translation>Première image</translation>
    </message>
    <message>
        <source>Previous image</source>
        <translation>Image précédente</translation>
    </message>
    <message>
        <source>Next image</source>
        <translation>Image suivante</translation>
    </message>
    <message>
        <source>Last image</source>
        <translation>Dernière image</translation>
    </message>
    <message>
        <source>Rotate the image left</source>
        <translation>Faire pivoter l&apos;image vers la gauche</translation>
    </message>
    <message>
        <source>Print the selected image or an index print</source>
        <translation>Imprimer l&apos;image sélectionnée ou une planche-index</translation>
    </message>
    <message>
        <source>Save the selected image as a bitmap or JPEG</source>
        <translation>Enregistrer l&apos;image sélectionnée au format bitmap ou JPEG</translation>
    </message>
    <message>
        <source>Exit the program</source>
        <translation>Quitter le programme</translation>
    </message>
    <message>
        <source>Start/stop the slide show</source>
        <translation>Démarrer/arrêter le diaporama</translation>
    </message>
    <message>
        <source>Show the selected image when running the slide show</source>
        <translation>Afficher l&apos;image sélectionnée pendant le diaporama</translation>
    </message>
    <message>
        <source>Copy the selected image to the clipboard</source>
        <translation>Copier l&apos;image sélectionnée dans le presse-papiers</translation>
    </message>
    <message>
        <source>Rotate the image right</source>
        <translation>Faire pivoter l&apos;image vers la droite</translation>
    </message>
    <message>
        <source>Reset zoom and pan</source>
        <translation>Réinitialiser le zoom et le déplacement</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Copy all images in the current roll and the viewer to a new location</source>
        <translation>Copier toutes les images de la pellicule actuelle et la visionneuse vers un nouvel emplacement</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; is not empty.

Files in this folder that have the same names as
files in the current image folder will be overwritten.</source>
        <translation>Le dossier « %1 » n&apos;est pas vide.

Les fichiers de ce dossier qui portent le même nom que
des fichiers du dossier d&apos;images actuel seront remplacés.</translation>
    </message>
    <message>
        <source>Error copying image data to the clipboard.</source>
        <translation>Erreur lors de la copie des données de l&apos;image dans le presse-papiers.</translation>
    </message>
    <message>
        <source>%1 PC Version %2</source>
        <translation>%1 version PC %2</translation>
    </message>
    <message>
        <source>Save modified image data for all images in the current roll</source>
        <translation>Enregistrer les données modifiées de toutes les images de la pellicule actuelle</translation>
    </message>
    <message>
        <source>Reload the image using most recently saved data</source>
        <translation>Recharger l&apos;image avec les dernières données enregistrées</translation>
    </message>
    <message>
        <source>Save modified image data for the current image</source>
        <translation>Enregistrer les données modifiées de l&apos;image actuelle</translation>
    </message>
    <message>
        <source>Save all image changes?</source>
        <translation>Enregistrer toutes les modifications des images ?</translation>
    </message>
    <message>
        <source>Error writing to image data file: %1.</source>
        <translation>Erreur d&apos;écriture dans le fichier de données des images : %1.</translation>
    </message>
    <message>
        <source>Error reading from image data file: %1.</source>
        <translation>Erreur de lecture du fichier de données des images : %1.</translation>
    </message>
    <message>
        <source>Images have been modified.  Save changes before proceeding? </source>
        <translation>Des images ont été modifiées. Enregistrer les modifications avant de continuer ?</translation>
    </message>
    <message>
        <source>Error copying file from %1 to %2</source>
        <translation>Erreur lors de la copie du fichier de %1 vers %2</translation>
    </message>
    <message>
        <source>%1

%2

Continue copying files?</source>
        <translation>%1

%2

Continuer la copie des fichiers ?</translation>
    </message>
    <message>
        <source>Hide the selected image when running the slide show</source>
        <translation>Masquer l&apos;image sélectionnée pendant le diaporama</translation>
    </message>
    <message>
        <source>Error creating bitmap file: %1.</source>
        <translation>Erreur lors de la création du fichier bitmap : %1.</translation>
    </message>
    <message>
        <source>Error creating JPEG file: %1.</source>
        <translation>Erreur lors de la création du fichier JPEG : %1.</translation>
    </message>
    <message>
        <source>Error loading image: %1.</source>
        <translation>Erreur lors du chargement de l&apos;image : %1.</translation>
    </message>
    <message>
        <source>Save Current Image</source>
        <translation>Enregistrer l&apos;image actuelle</translation>
    </message>
    <message>
        <source>Select Destination for Files</source>
        <translation>Choisir la destination des fichiers</translation>
    </message>
    <message>
        <source>View images from Roll %1</source>
        <translation>Afficher les images de la pellicule %1</translation>
    </message>
    <message>
        <source>This directory does not exist:

%1</source>
        <translation>Ce dossier n&apos;existe pas :

%1</translation>
    </message>
    <message>
        <source>No images found in this directory:

%1</source>
        <translation>Aucune image n&apos;a été trouvée dans ce dossier :

%1</translation>
    </message>
    <message>
        <source>Error:  The file &quot;%1&quot; does not exist.</source>
        <translation>Erreur : le fichier « %1 » n&apos;existe pas.</translation>
    </message>
    <message>
        <source>All images have been excluded from the slide show.</source>
        <translation>Toutes les images ont été exclues du diaporama.</translation>
    </message>
    <message>
        <source>Cannot run a slide show with only one image.</source>
        <translation>Impossible de lancer un diaporama avec une seule image.</translation>
    </message>
    <message>
        <source>Copying files, please wait...</source>
        <translation>Copie des fichiers en cours, veuillez patienter...</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Printer error: Document function %1 failed.
%2</source>
        <translation>Erreur d&apos;imprimante : la fonction de document %1 a échoué.
%2</translation>
    </message>
    <message>
        <source>Quillet Print: %1</source>
        <translation>Impression Quillet : %1</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; lies inside the roll being copied, &quot;%2&quot;.

Choose a folder outside it.</source>
        <translation>Le dossier « %1 » se trouve dans la pellicule en cours de copie, « %2 ».

Choisissez un dossier situé en dehors de celle-ci.</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>A viewer for rolls of photographs</source>
        <translation>Une visionneuse de pellicules photo</translation>
    </message>
</context>
<context>
    <name>Viewer</name>
    <message>
        <source>Loading images...</source>
        <translation>Chargement des images...</translation>
    </message>
    <message>
        <source>Select the folder of your pictures</source>
        <translation>Choisir le dossier de vos images</translation>
    </message>
    <message>
        <source>Open a folder of pictures</source>
        <translation>Ouvrir un dossier d&apos;images</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: %1 [--pick-folder] [FOLDER | PICTURE]</source>
        <translation>Utilisation : %1 [--pick-folder] [DOSSIER | IMAGE]</translation>
    </message>
    <message>
        <source>Shows the rolls of photographs of a photo finisher&apos;s disc, or the JPEG
pictures of a folder. Starts in FOLDER (a mounted disc, a copied roll, any
folder of pictures), or in the current directory; a PICTURE opens its roll
with the picture enlarged.

      --pick-folder  when no FOLDER is given and the current directory holds
                     no picture, ask for the folder first
  -h, --help         print this help and exit
  -V, --version      print the version and exit

The language of the texts is chosen as usual by the environment variables
LANGUAGE, LC_ALL, LC_MESSAGES and LANG (German, French, Spanish, Italian;
English otherwise), for example: LANG=de_DE.UTF-8 quillet
</source>
        <translation>Affiche les pellicules de photos du disque d&apos;un laboratoire photo, ou les
images JPEG d&apos;un dossier. Démarre dans DOSSIER (un disque monté, une
pellicule copiée, n&apos;importe quel dossier d&apos;images) ou dans le dossier
actuel ; une IMAGE ouvre sa pellicule et s&apos;affiche agrandie.

      --pick-folder  si aucun DOSSIER n&apos;est indiqué et que le dossier actuel
                     ne contient aucune image, demander d&apos;abord le dossier
  -h, --help         afficher cette aide et quitter
  -V, --version      afficher la version et quitter

La langue des textes est choisie comme d&apos;habitude par les variables
d&apos;environnement LANGUAGE, LC_ALL, LC_MESSAGES et LANG (allemand, français,
espagnol, italien ; anglais sinon), par exemple : LANG=fr_FR.UTF-8 quillet
</translation>
    </message>
    <message>
        <source>Exit status: 0 after a run, 1 when FOLDER cannot be opened, 2 for a wrong
command line, 3 when there is no display to show the viewer on.
</source>
        <translation>Code de sortie : 0 après une exécution, 1 si DOSSIER ne peut pas être
ouvert, 2 pour une ligne de commande erronée, 3 s&apos;il n&apos;y a aucun écran où
afficher la visionneuse.
</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>option inconnue « %1 »</translation>
    </message>
    <message>
        <source>only one folder can be opened</source>
        <translation>on ne peut ouvrir qu&apos;un seul dossier</translation>
    </message>
    <message>
        <source>the folder name is empty</source>
        <translation>le nom du dossier est vide</translation>
    </message>
    <message>
        <source>cannot open the folder &apos;%1&apos;: %2</source>
        <translation>impossible d&apos;ouvrir le dossier « %1 » : %2</translation>
    </message>
    <message>
        <source>cannot open the folder &apos;%1&apos;</source>
        <translation>impossible d&apos;ouvrir le dossier « %1 »</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>Essayez « %1 --help ».</translation>
    </message>
    <message>
        <source>no display: neither DISPLAY nor WAYLAND_DISPLAY is set</source>
        <translation>aucun écran : ni DISPLAY ni WAYLAND_DISPLAY n&apos;est défini</translation>
    </message>
    <message>
        <source>no display: the display named by DISPLAY or WAYLAND_DISPLAY does not answer</source>
        <translation>aucun écran : l&apos;écran désigné par DISPLAY ou WAYLAND_DISPLAY ne répond pas</translation>
    </message>
</context>
</TS>
