<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A catalogue a translator has not finished: one text translated, one begun and left empty,
     the rest missing. -->
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Strings</name>
    <message>
        <source>Error loading image: %1.</source>
        <translation>Fehler beim Laden des Bildes: %1.</translation>
    </message>
    <message>
        <source>Next image</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
