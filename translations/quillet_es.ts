<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>Strings</name>
    <message>
        <source>About %1...</source>
        <translation>Acerca de %1...</translation>
    </message>
    <message>
        <source>View thumbnails</source>
        <translation>Ver miniaturas</translation>
    </message>
    <message>
        <source>Enlarge the selected image</source>
        <translation>Ver en grande la imagen seleccionada</translation>
    </message>
    <message>
        <source>There are no JPEG images in the current directory.
The application will not run without images to display.</source>
        <translation>No hay imágenes JPEG en el directorio actual.
La aplicación no se ejecutará sin imágenes que mostrar.</translation>
    </message>
    <message>
        <source>First image</source>
        <translation>Primera imagen</translation>
    </message>
    <message>
        <source>Previous image</source>
        <translation>Imagen anterior</translation>
    </message>
    <message>
        <source>Next image</source>
        <translation>Imagen siguiente</translation>
    </message>
    <message>
        <source>Last image</source>
        <translation>Última imagen</translation>
    </message>
    <message>
        <source>Rotate the image left</source>
        <translation>Girar la imagen a la izquierda</translation>
    </message>
    <message>
        <source>Print the selected image or an index print</source>
        <translation>Imprimir la imagen seleccionada o una hoja índice</translation>
    </message>
    <message>
        <source>Save the selected image as a bitmap or JPEG</source>
        <translation>Guardar la imagen seleccionada como mapa de bits o JPEG</translation>
    </message>
    <message>
        <source>Exit the program</source>
        <translation>Salir del programa</translation>
    </message>
    <message>
        <source>Start/stop the slide show</source>
        <translation>Iniciar/detener la presentación</translation>
    </message>
    <message>
        <source>Show the selected image when running the slide show</source>
        <translation>Mostrar la imagen seleccionada durante la presentación</translation>
    </message>
    <message>
        <source>Copy the selected image to the clipboard</source>
        <translation>Copiar la imagen seleccionada al portapapeles</translation>
    </message>
    <message>
        <source>Rotate the image right</source>
        <translation>Girar la imagen a la derecha</translation>
    </message>
    <message>
        <source>Reset zoom and pan</source>
        <translation>Restablecer el zoom y el desplazamiento</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Ampliar</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Reducir</translation>
    </message>
    <message>
        <source>Copy all images in the current roll and the viewer to a new location</source>
        <translation>Copiar todas las imágenes del carrete actual y el visor a una nueva ubicación</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; is not empty.

Files in this folder that have the same names as
files in the current image folder will be overwritten.</source>
        <translation>La carpeta «%1» no está vacía.

Los archivos de esta carpeta que tengan el mismo nombre que
archivos de la carpeta de imágenes actual se sobrescribirán.</translation>
    </message>
    <message>
        <source>Error copying image data to the clipboard.</source>
        <translation>Error al copiar los datos de la imagen al portapapeles.</translation>
    </message>
    <message>
        <source>%1 PC Version %2</source>
        <translation>%1 versión para PC %2</translation>
    </message>
    <message>
        <source>Save modified image data for all images in the current roll</source>
        <translation>Guardar los datos modificados de todas las imágenes del carrete actual</translation>
    </message>
    <message>
        <source>Reload the image using most recently saved data</source>
        <translation>Volver a cargar la imagen con los últimos datos guardados</translation>
    </message>
    <message>
        <source>Save modified image data for the current image</source>
        <translation>Guardar los datos modificados de la imagen actual</translation>
    </message>
    <message>
        <source>Save all image changes?</source>
        <translation>¿Guardar todos los cambios de las imágenes?</translation>
    </message>
    <message>
        <source>Error writing to image data file: %1.</source>
        <translation>Error al escribir en el archivo de datos de imágenes: %1.</translation>
    </message>
    <message>
        <source>Error reading from image data file: %1.</source>
        <translation>Error al leer el archivo de datos de imágenes: %1.</translation>
    </message>
    <message>
        <source>Images have been modified.  Save changes before proceeding? </source>
        <translation>Se han modificado imágenes. ¿Guardar los cambios antes de continuar?</translation>
    </message>
    <message>
        <source>Error copying file from %1 to %2</source>
        <translation>Error al copiar el archivo de %1 a %2</translation>
    </message>
    <message>
        <source>%1

%2

Continue copying files?</source>
        <translation>%1

%2

¿Continuar copiando los archivos?</translation>
    </message>
    <message>
        <source>Hide the selected image when running the slide show</source>
        <translation>Ocultar la imagen seleccionada durante la presentación</translation>
    </message>
    <message>
        <source>Error creating bitmap file: %1.</source>
        <translation>Error al crear el archivo de mapa de bits: %1.</translation>
    </message>
    <message>
        <source>Error creating JPEG file: %1.</source>
        <translation>Error al crear el archivo JPEG: %1.</translation>
    </message>
    <message>
        <source>Error loading image: %1.</source>
        <translation>Error al cargar la imagen: %1.</translation>
    </message>
    <message>
        <source>Save Current Image</source>
        <translation>Guardar la imagen actual</translation>
    </message>
    <message>
        <source>Select Destination for Files</source>
        <translation>Seleccionar el destino de los archivos</translation>
    </message>
    <message>
        <source>View images from Roll %1</source>
        <translation>Ver las imágenes del carrete %1</translation>
    </message>
    <message>
        <source>This directory does not exist:

%1</source>
        <translation>Este directorio no existe:

%1</translation>
    </message>
    <message>
        <source>No images found in this directory:

%1</source>
        <translation>No se encontraron imágenes en este directorio:

%1</translation>
    </message>
    <message>
        <source>Error:  The file &quot;%1&quot; does not exist.</source>
        <translation>Error: el archivo «%1» no existe.</translation>
    </message>
    <message>
        <source>All images have been excluded from the slide show.</source>
        <translation>Todas las imágenes se han excluido de la presentación.</translation>
    </message>
    <message>
        <source>Cannot run a slide show with only one image.</source>
        <translation>No se puede ejecutar una presentación con una sola imagen.</translation>
    </message>
    <message>
        <source>Copying files, please wait...</source>
        <translation>Copiando archivos, espere...</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Printer error: Document function %1 failed.
%2</source>
        <translation>Error de impresora: la función de documento %1 ha fallado.
%2</translation>
    </message>
    <message>
        <source>Quillet Print: %1</source>
        <translation>Impresión de Quillet: %1</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; lies inside the roll being copied, &quot;%2&quot;.

Choose a folder outside it.</source>
        <translation>La carpeta «%1» está dentro del carrete que se está copiando, «%2».

Elija una carpeta fuera de él.</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>A viewer for rolls of photographs</source>
        <translation>Un visor de carretes de fotos</translation>
    </message>
</context>
<context>
    <name>Viewer</name>
    <message>
        <source>Loading images...</source>
        <translation>Cargando imágenes...</translation>
    </message>
    <message>
        <source>Select the folder of your pictures</source>
        <translation>Seleccionar la carpeta de sus imágenes</translation>
    </message>
    <message>
        <source>Open a folder of pictures</source>
        <translation>Abrir una carpeta de imágenes</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: %1 [--pick-folder] [FOLDER | PICTURE]</source>
        <translation>Uso: %1 [--pick-folder] [CARPETA | IMAGEN]</translation>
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
        <translation>Muestra los carretes de fotos del disco de un laboratorio fotográfico, o las
imágenes JPEG de una carpeta. Empieza en CARPETA (un disco montado, un
carrete copiado, cualquier carpeta de imágenes) o en el directorio actual;
una IMAGEN abre su carrete y se muestra ampliada.

      --pick-folder  si no se indica CARPETA y el directorio actual no
                     contiene ninguna imagen, pedir primero la carpeta
  -h, --help         mostrar esta ayuda y salir
  -V, --version      mostrar la versión y salir

El idioma de los textos se elige como de costumbre con las variables de
entorno LANGUAGE, LC_ALL, LC_MESSAGES y LANG (alemán, francés, español,
italiano; inglés en otro caso), por ejemplo: LANG=es_ES.UTF-8 quillet
</translation>
    </message>
    <message>
        <source>Exit status: 0 after a run, 1 when FOLDER cannot be opened, 2 for a wrong
command line, 3 when there is no display to show the viewer on.
</source>
        <translation>Estado de salida: 0 tras una ejecución, 1 si no se puede abrir CARPETA, 2 si
la línea de órdenes es incorrecta, 3 si no hay pantalla donde mostrar el
visor.
</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>opción desconocida «%1»</translation>
    </message>
    <message>
        <source>only one folder can be opened</source>
        <translation>solo se puede abrir una carpeta</translation>
    </message>
    <message>
        <source>the folder name is empty</source>
        <translation>el nombre de la carpeta está vacío</translation>
    </message>
    <message>
        <source>cannot open the folder &apos;%1&apos;: %2</source>
        <translation>no se puede abrir la carpeta «%1»: %2</translation>
    </message>
    <message>
        <source>cannot open the folder &apos;%1&apos;</source>
        <translation>no se puede abrir la carpeta «%1»</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>Pruebe «%1 --help».</translation>
    </message>
    <message>
        <source>no display: neither DISPLAY nor WAYLAND_DISPLAY is set</source>
        <translation>no hay pantalla: no está definida ni DISPLAY ni WAYLAND_DISPLAY</translation>
    </message>
    <message>
        <source>no display: the display named by DISPLAY or WAYLAND_DISPLAY does not answer</source>
        <translation>no hay pantalla: la pantalla indicada por DISPLAY o WAYLAND_DISPLAY no responde</translation>
    </message>
</context>
</TS>
