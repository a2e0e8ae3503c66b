<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Strings</name>
    <message>
        <source>About %1...</source>
        <translation>Über %1...</translation>
    </message>
    <message>
        <source>View thumbnails</source>
        <translation>Miniaturansichten anzeigen</translation>
    </message>
    <message>
        <source>Enlarge the selected image</source>
        <translation>Ausgewähltes Bild vergrößern</translation>
    </message>
    <message>
        <source>There are no JPEG images in the current directory.
The application will not run without images to display.</source>
        <translation>Im aktuellen Verzeichnis befinden sich keine JPEG-Bilder.
Ohne anzuzeigende Bilder kann das Programm nicht ausgeführt werden.</translation>
    </message>
    <message>
        <source>First image</source>
        <translation>Erstes Bild</translation>
    </message>
    <message>
        <source>Previous image</source>
        <translation>Vorheriges Bild</translation>
    </message>
    <message>
        <source>Next image</source>
        <translation>Nächstes Bild</translation>
    </message>
    <message>
        <source>Last image</source>
        <translation>Letztes Bild</translation>
    </message>
    <message>
        <source>Rotate the image left</source>
        <translation>Bild nach links drehen</translation>
    </message>
    <message>
        <source>Print the selected image or an index print</source>
        <translation>Ausgewähltes Bild oder einen Indexprint drucken</translation>
    </message>
    <message>
        <source>Save the selected image as a bitmap or JPEG</source>
        <translation>Ausgewähltes Bild als Bitmap oder JPEG speichern</translation>
    </message>
    <message>
        <source>Exit the program</source>
        <translation>Programm beenden</translation>
    </message>
    <message>
        <source>Start/stop the slide show</source>
        <translation>Diashow starten/anhalten</translation>
    </message>
    <message>
        <source>Show the selected image when running the slide show</source>
        <translation>Ausgewähltes Bild in der Diashow zeigen</translation>
    </message>
    <message>
        <source>Copy the selected image to the clipboard</source>
        <translation>Ausgewähltes Bild in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Rotate the image right</source>
        <translation>Bild nach rechts drehen</translation>
    </message>
    <message>
        <source>Reset zoom and pan</source>
        <translation>Zoom und Verschiebung zurücksetzen</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Copy all images in the current roll and the viewer to a new location</source>
        <translation>Alle Bilder des aktuellen Films und den Betrachter an einen neuen Ort kopieren</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; is not empty.

Files in this folder that have the same names as
files in the current image folder will be overwritten.</source>
        <translation>Der Ordner „%1“ ist nicht leer.

Dateien in diesem Ordner, die genauso heißen wie
Dateien im aktuellen Bildordner, werden überschrieben.</translation>
    </message>
    <message>
        <source>Error copying image data to the clipboard.</source>
        <translation>Fehler beim Kopieren der Bilddaten in die Zwischenablage.</translation>
    </message>
    <message>
        <source>%1 PC Version %2</source>
        <translation>%1 PC-Version %2</translation>
    </message>
    <message>
        <source>Save modified image data for all images in the current roll</source>
        <translation>Geänderte Bilddaten aller Bilder des aktuellen Films speichern</translation>
    </message>
    <message>
        <source>Reload the image using most recently saved data</source>
        <translation>Bild mit den zuletzt gespeicherten Daten neu laden</translation>
    </message>
    <message>
        <source>Save modified image data for the current image</source>
        <translation>Geänderte Bilddaten des aktuellen Bildes speichern</translation>
    </message>
    <message>
        <source>Save all image changes?</source>
        <translation>Alle Änderungen an den Bildern speichern?</translation>
    </message>
    <message>
        <source>Error writing to image data file: %1.</source>
        <translation>Fehler beim Schreiben der Bilddatendatei: %1.</translation>
    </message>
    <message>
        <source>Error reading from image data file: %1.</source>
        <translation>Fehler beim Lesen der Bilddatendatei: %1.</translation>
    </message>
    <message>
        <source>Images have been modified.  Save changes before proceeding? </source>
        <translation>Bilder wurden geändert. Änderungen vor dem Fortfahren speichern?</translation>
    </message>
    <message>
        <source>Error copying file from %1 to %2</source>
        <translation>Fehler beim Kopieren der Datei von %1 nach %2</translation>
    </message>
    <message>
        <source>%1

%2

Continue copying files?</source>
        <translation>%1

%2

Mit dem Kopieren der Dateien fortfahren?</translation>
    </message>
    <message>
        <source>Hide the selected image when running the slide show</source>
        <translation>Ausgewähltes Bild in der Diashow ausblenden</translation>
    </message>
    <message>
        <source>Error creating bitmap file: %1.</source>
        <translation>Fehler beim Erstellen der Bitmap-Datei: %1.</translation>
    </message>
    <message>
        <source>Error creating JPEG file: %1.</source>
        <translation>Fehler beim Erstellen der JPEG-Datei: %1.</translation>
    </message>
    <message>
        <source>Error loading image: %1.</source>
        <translation>Fehler beim Laden des Bildes: %1.</translation>
    </message>
    <message>
        <source>Save Current Image</source>
        <translation>Aktuelles Bild speichern</translation>
    </message>
    <message>
        <source>Select Destination for Files</source>
        <translation>Ziel für die Dateien auswählen</translation>
    </message>
    <message>
        <source>View images from Roll %1</source>
        <translation>Bilder des Films %1 anzeigen</translation>
    </message>
    <message>
        <source>This directory does not exist:

%1</source>
        <translation>Dieses Verzeichnis existiert nicht:

%1</translation>
    </message>
    <message>
        <source>No images found in this directory:

%1</source>
        <translation>In diesem Verzeichnis wurden keine Bilder gefunden:

%1</translation>
    </message>
    <message>
        <source>Error:  The file &quot;%1&quot; does not exist.</source>
        <translation>Fehler: Die Datei „%1“ existiert nicht.</translation>
    </message>
    <message>
        <source>All images have been excluded from the slide show.</source>
        <translation>Alle Bilder wurden von der Diashow ausgeschlossen.</translation>
    </message>
    <message>
        <source>Cannot run a slide show with only one image.</source>
        <translation>Eine Diashow mit nur einem Bild ist nicht möglich.</translation>
    </message>
    <message>
        <source>Copying files, please wait...</source>
        <translation>Dateien werden kopiert, bitte warten...</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Printer error: Document function %1 failed.
%2</source>
        <translation>Druckerfehler: Die Dokumentfunktion %1 ist fehlgeschlagen.
%2</translation>
    </message>
    <message>
        <source>Quillet Print: %1</source>
        <translation>Quillet-Druck: %1</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; lies inside the roll being copied, &quot;%2&quot;.

Choose a folder outside it.</source>
        <translation>Der Ordner „%1“ liegt im Film „%2“, der gerade kopiert wird.

Wählen Sie einen Ordner außerhalb dieses Films.</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>A viewer for rolls of photographs</source>
        <translation>Ein Betrachter für Fotos aus dem Fotolabor</translation>
    </message>
</context>
<context>
    <name>Viewer</name>
    <message>
        <source>Loading images...</source>
        <translation>Bilder werden geladen...</translation>
    </message>
    <message>
        <source>Select the folder of your pictures</source>
        <translation>Ordner mit Ihren Bildern auswählen</translation>
    </message>
    <message>
        <source>Open a folder of pictures</source>
        <translation>Ordner mit Bildern öffnen</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: %1 [--pick-folder] [FOLDER | PICTURE]</source>
        <translation>Aufruf: %1 [--pick-folder] [ORDNER | BILD]</translation>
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
        <translation>Zeigt die Filme eines Fotolabors auf CD oder die JPEG-Bilder eines Ordners.
Beginnt in ORDNER (einer eingehängten CD, einem kopierten Film, einem
beliebigen Bilderordner) oder im aktuellen Verzeichnis; ein BILD öffnet seinen
Film und zeigt das Bild vergrößert.

      --pick-folder  wenn kein ORDNER angegeben ist und das aktuelle
                     Verzeichnis kein Bild enthält, zuerst nach dem Ordner
                     fragen
  -h, --help         diese Hilfe ausgeben und beenden
  -V, --version      die Version ausgeben und beenden

Die Sprache der Texte bestimmen wie üblich die Umgebungsvariablen LANGUAGE,
LC_ALL, LC_MESSAGES und LANG (Deutsch, Französisch, Spanisch, Italienisch;
sonst Englisch), zum Beispiel: LANG=de_DE.UTF-8 quillet
</translation>
    </message>
    <message>
        <source>Exit status: 0 after a run, 1 when FOLDER cannot be opened, 2 for a wrong
command line, 3 when there is no display to show the viewer on.
</source>
        <translation>Exit-Status: 0 nach einem Lauf, 1, wenn ORDNER nicht geöffnet werden kann,
2 bei einem falschen Aufruf, 3, wenn es keine Anzeige für den Betrachter
gibt.
</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>unbekannte Option „%1“</translation>
    </message>
    <message>
        <source>only one folder can be opened</source>
        <translation>es kann nur ein Ordner geöffnet werden</translation>
    </message>
    <message>
        <source>the folder name is empty</source>
        <translation>der Ordnername ist leer</translation>
    </message>
    <message>
        <source>cannot open the folder &apos;%1&apos;: %2</source>
        <translation>der Ordner „%1“ kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>cannot open the folder &apos;%1&apos;</source>
        <translation>der Ordner „%1“ kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>Weitere Informationen mit „%1 --help“.</translation>
    </message>
    <message>
        <source>no display: neither DISPLAY nor WAYLAND_DISPLAY is set</source>
        <translation>keine Anzeige: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt</translation>
    </message>
    <message>
        <source>no display: the display named by DISPLAY or WAYLAND_DISPLAY does not answer</source>
        <translation>keine Anzeige: die mit DISPLAY oder WAYLAND_DISPLAY genannte Anzeige antwortet nicht</translation>
    </message>
</context>
</TS>
