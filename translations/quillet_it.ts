<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="en">
<context>
    <name>Strings</name>
    <message>
        <source>About %1...</source>
        <translation>Informazioni su %1...</translation>
    </message>
    <message>
        <source>View thumbnails</source>
        <translation>Visualizza le miniature</translation>
    </message>
    <message>
        <source>Enlarge the selected image</source>
        <translation>Ingrandisci l&apos;immagine selezionata</translation>
    </message>
    <message>
        <source>There are no JPEG images in the current directory.
The application will not run without images to display.</source>
        <translation>Nella cartella corrente non ci sono immagini JPEG.
L&apos;applicazione non può funzionare senza immagini da visualizzare.</translation>
    </message>
    <message>
        <source>First image</source>
        <translation>Prima immagine</translation>
    </message>
    <message>
        <source>Previous image</source>
        <translation>Immagine precedente</translation>
    </message>
    <message>
        <source>Next image</source>
        <translation>Immagine successiva</translation>
    </message>
    <message>
        <source>Last image</source>
        <translation>Ultima immagine</translation>
    </message>
    <message>
        <source>Rotate the image left</source>
        <translation>Ruota l&apos;immagine a sinistra</translation>
    </message>
    <message>
        <source>Print the selected image or an index print</source>
        <translation>Stampa l&apos;immagine selezionata o una stampa indice</translation>
    </message>
    <message>
        <source>Save the selected image as a bitmap or JPEG</source>
        <translation>Salva l&apos;immagine selezionata come bitmap o JPEG</translation>
    </message>
    <message>
        <source>Exit the program</source>
        <translation>Esci dal programma</translation>
    </message>
    <message>
        <source>Start/stop the slide show</source>
        <translation>Avvia/interrompi la presentazione</translation>
    </message>
    <message>
        <source>Show the selected image when running the slide show</source>
        <translation>Mostra l&apos;immagine selezionata durante la presentazione</translation>
    </message>
    <message>
        <source>Copy the selected image to the clipboard</source>
        <translation>Copia l&apos;immagine selezionata negli appunti</translation>
    </message>
    <message>
        <source>Rotate the image right</source>
        <translation>Ruota l&apos;immagine a destra</translation>
    </message>
    <message>
        <source>Reset zoom and pan</source>
        <translation>Ripristina zoom e spostamento</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Ingrandisci</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Riduci</translation>
    </message>
    <message>
        <source>Copy all images in the current roll and the viewer to a new location</source>
        <translation>Copia tutte le immagini del rullino corrente e il visualizzatore in una nuova posizione</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; is not empty.

Files in this folder that have the same names as
files in the current image folder will be overwritten.</source>
        <translation>La cartella «%1» non è vuota.

I file di questa cartella che hanno lo stesso nome di
file della cartella di immagini corrente verranno sovrascritti.</translation>
    </message>
    <message>
        <source>Error copying image data to the clipboard.</source>
        <translation>Errore durante la copia dei dati dell&apos;immagine negli appunti.</translation>
    </message>
    <message>
        <source>%1 PC Version %2</source>
        <translation>%1 versione PC %2</translation>
    </message>
    <message>
        <source>Save modified image data for all images in the current roll</source>
        <translation>Salva i dati modificati di tutte le immagini del rullino corrente</translation>
    </message>
    <message>
        <source>Reload the image using most recently saved data</source>
        <translation>Ricarica l&apos;immagine con gli ultimi dati salvati</translation>
    </message>
    <message>
        <source>Save modified image data for the current image</source>
        <translation>Salva i dati modificati dell&apos;immagine corrente</translation>
    </message>
    <message>
        <source>Save all image changes?</source>
        <translation>Salvare tutte le modifiche alle immagini?</translation>
    </message>
    <message>
        <source>Error writing to image data file: %1.</source>
        <translation>Errore di scrittura nel file dei dati delle immagini: %1.</translation>
    </message>
    <message>
        <source>Error reading from image data file: %1.</source>
        <translation>Errore di lettura dal file dei dati delle immagini: %1.</translation>
    </message>
    <message>
        <source>Images have been modified.  Save changes before proceeding? </source>
        <translation>Alcune immagini sono state modificate. Salvare le modifiche prima di procedere?</translation>
    </message>
    <message>
        <source>Error copying file from %1 to %2</source>
        <translation>Errore durante la copia del file da %1 a %2</translation>
    </message>
    <message>
        <source>%1

%2

Continue copying files?</source>
        <translation>%1

%2

Continuare la copia dei file?</translation>
    </message>
    <message>
        <source>Hide the selected image when running the slide show</source>
        <translation>Nascondi l&apos;immagine selezionata durante la presentazione</translation>
    </message>
    <message>
        <source>Error creating bitmap file: %1.</source>
        <translation>Errore durante la creazione del file bitmap: %1.</translation>
    </message>
    <message>
        <source>Error creating JPEG file: %1.</source>
        <translation>Errore durante la creazione del file JPEG: %1.</translation>
    </message>
    <message>
        <source>Error loading image: %1.</source>
        <translation>Errore durante il caricamento dell&apos;immagine: %1.</translation>
    </message>
    <message>
        <source>Save Current Image</source>
        <translation>Salva l&apos;immagine corrente</translation>
    </message>
    <message>
        <source>Select Destination for Files</source>
        <translation>Seleziona la destinazione dei file</translation>
    </message>
    <message>
        <source>View images from Roll %1</source>
        <translation>Visualizza le immagini del rullino %1</translation>
    </message>
    <message>
        <source>This directory does not exist:

%1</source>
        <translation>Questa cartella non esiste:

%1</translation>
    </message>
    <message>
        <source>No images found in this directory:

%1</source>
        <translation>Nessuna immagine trovata in questa cartella:

%1</translation>
    </message>
    <message>
        <source>Error:  The file &quot;%1&quot; does not exist.</source>
        <translation>Errore: il file «%1» non esiste.</translation>
    </message>
    <message>
        <source>All images have been excluded from the slide show.</source>
        <translation>Tutte le immagini sono state escluse dalla presentazione.</translation>
    </message>
    <message>
        <source>Cannot run a slide show with only one image.</source>
        <translation>Impossibile avviare una presentazione con una sola immagine.</translation>
    </message>
    <message>
        <source>Copying files, please wait...</source>
        <translation>Copia dei file in corso, attendere...</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Guida</translation>
    </message>
    <message>
        <source>Printer error: Document function %1 failed.
%2</source>
        <translation>Errore della stampante: la funzione di documento %1 non è riuscita.
%2</translation>
    </message>
    <message>
        <source>Quillet Print: %1</source>
        <translation>Stampa Quillet: %1</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; lies inside the roll being copied, &quot;%2&quot;.

Choose a folder outside it.</source>
        <translation>La cartella «%1» si trova all&apos;interno del rullino che si sta copiando, «%2».

Scegli una cartella al di fuori di esso.</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>A viewer for rolls of photographs</source>
        <translation>Un visualizzatore di rullini fotografici</translation>
    </message>
</context>
<context>
    <name>Viewer</name>
    <message>
        <source>Loading images...</source>
        <translation>Caricamento delle immagini...</translation>
    </message>
    <message>
        <source>Select the folder of your pictures</source>
        <translation>Seleziona la cartella delle tue immagini</translation>
    </message>
    <message>
        <source>Open a folder of pictures</source>
        <translation>Apri una cartella di immagini</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: %1 [--pick-folder] [FOLDER | PICTURE]</source>
        <translation>Uso: %1 [--pick-folder] [CARTELLA | IMMAGINE]</translation>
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
        <translation>Mostra i rullini di foto del disco di un laboratorio fotografico, o le
immagini JPEG di una cartella. Parte da CARTELLA (un disco montato, un
rullino copiato, una cartella di immagini qualsiasi) o dalla cartella
corrente; un&apos;IMMAGINE apre il suo rullino e viene mostrata ingrandita.

      --pick-folder  se non si indica una CARTELLA e la cartella corrente
                     non contiene immagini, chiede prima la cartella
  -h, --help         mostra questo aiuto ed esce
  -V, --version      mostra la versione ed esce

La lingua dei testi si sceglie come di consueto con le variabili d&apos;ambiente
LANGUAGE, LC_ALL, LC_MESSAGES e LANG (tedesco, francese, spagnolo, italiano;
altrimenti inglese), per esempio: LANG=it_IT.UTF-8 quillet
</translation>
    </message>
    <message>
        <source>Exit status: 0 after a run, 1 when FOLDER cannot be opened, 2 for a wrong
command line, 3 when there is no display to show the viewer on.
</source>
        <translation>Stato di uscita: 0 dopo un&apos;esecuzione, 1 se non è possibile aprire CARTELLA,
2 per una riga di comando errata, 3 se non c&apos;è uno schermo su cui mostrare
il visualizzatore.
</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>opzione sconosciuta «%1»</translation>
    </message>
    <message>
        <source>only one folder can be opened</source>
        <translation>si può aprire una sola cartella</translation>
    </message>
    <message>
        <source>the folder name is empty</source>
        <translation>il nome della cartella è vuoto</translation>
    </message>
    <message>
        <source>cannot open the folder &apos;%1&apos;: %2</source>
        <translation>impossibile aprire la cartella «%1»: %2</translation>
    </message>
    <message>
        <source>cannot open the folder &apos;%1&apos;</source>
        <translation>impossibile aprire la cartella «%1»</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>Per ulteriori informazioni, usa «%1 --help».</translation>
    </message>
    <message>
        <source>no display: neither DISPLAY nor WAYLAND_DISPLAY is set</source>
        <translation>nessuno schermo: non è impostata né DISPLAY né WAYLAND_DISPLAY</translation>
    </message>
    <message>
        <source>no display: the display named by DISPLAY or WAYLAND_DISPLAY does not answer</source>
        <translation>nessuno schermo: lo schermo indicato da DISPLAY o WAYLAND_DISPLAY non risponde</translation>
    </message>
</context>
</TS>
