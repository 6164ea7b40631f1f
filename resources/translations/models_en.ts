<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="es">
<context>
    <name>PlantWindow</name>
    <message>
        <source>Panel de mando</source>
        <translation>Control panel</translation>
    </message>
    <message>
        <source>Bits</source>
        <translation>Bits</translation>
    </message>
    <message>
        <source>Byte de salidas</source>
        <translation>Output byte</translation>
    </message>
    <message>
        <source>Byte de entradas</source>
        <translation>Input byte</translation>
    </message>
    <message>
        <source>Dir:</source>
        <translation>Addr:</translation>
    </message>
    <message>
        <source>L:</source>
        <translation>L:</translation>
    </message>
    <message>
        <source>H:</source>
        <translation>H:</translation>
    </message>
    <message>
        <source>Entrada analógica   IW</source>
        <translation>Analog input   IW</translation>
    </message>
    <message>
        <source>Salida analógica     QW</source>
        <translation>Analog output     QW</translation>
    </message>
</context>
<context>
    <name>Tfrm_taladro</name>
    <message>
        <source>Mecanizado</source>
        <translation>Machining</translation>
    </message>
    <message>
        <source>Taladro</source>
        <translation>Drill</translation>
    </message>
    <message>
        <source>Avellanadora</source>
        <translation>Countersink</translation>
    </message>
    <message>
        <source>A+</source>
        <translation>A+</translation>
    </message>
    <message>
        <source>A-</source>
        <translation>A-</translation>
    </message>
    <message>
        <source>B+</source>
        <translation>B+</translation>
    </message>
    <message>
        <source>B-</source>
        <translation>B-</translation>
    </message>
    <message>
        <source>C+</source>
        <translation>C+</translation>
    </message>
    <message>
        <source>C-</source>
        <translation>C-</translation>
    </message>
    <message>
        <source>P1</source>
        <translation>P1</translation>
    </message>
    <message>
        <source>P2</source>
        <translation>P2</translation>
    </message>
    <message>
        <source>PE</source>
        <translation>ES</translation>
    </message>
    <message>
        <source>FcA-</source>
        <translation>LsA-</translation>
    </message>
    <message>
        <source>FcA+</source>
        <translation>LsA+</translation>
    </message>
    <message>
        <source>FcB-</source>
        <translation>LsB-</translation>
    </message>
    <message>
        <source>FcB+</source>
        <translation>LsB+</translation>
    </message>
    <message>
        <source>FcC-</source>
        <translation>LsC-</translation>
    </message>
    <message>
        <source>FcC+</source>
        <translation>LsC+</translation>
    </message>
    <message>
        <source>FcTal.</source>
        <translation>LsDrill</translation>
    </message>
    <message>
        <source>FcAv.</source>
        <translation>LsCsk.</translation>
    </message>
    <message>
        <source>Byte</source>
        <translation>Byte</translation>
    </message>
    <message>
        <source>Entradas</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>Saídas</source>
        <translation>Outputs</translation>
    </message>
    <message>
        <source>Alimentación piezas</source>
        <translation>Piece feeding</translation>
    </message>
    <message>
        <source>Mantenimiento</source>
        <translation>Maintenance</translation>
    </message>
    <message>
        <source>Nueva broca</source>
        <translation>New drill bit</translation>
    </message>
    <message>
        <source>Nueva avellanadora</source>
        <translation>New countersink</translation>
    </message>
</context>
<context>
    <name>Tfrm_vagoneta</name>
    <message>
        <source>Vagoneta</source>
        <translation>Cart</translation>
    </message>
    <message>
        <source>Derecha</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Izquierda</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Marcha</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Retroceso</source>
        <translation>Reverse</translation>
    </message>
    <message>
        <source>Emergencia</source>
        <translation>Emergency</translation>
    </message>
    <message>
        <source>P1</source>
        <translation>P1</translation>
    </message>
    <message>
        <source>P2</source>
        <translation>P2</translation>
    </message>
    <message>
        <source>P3</source>
        <translation>P3</translation>
    </message>
    <message>
        <source>P4</source>
        <translation>P4</translation>
    </message>
    <message>
        <source>Pulsador de marcha</source>
        <translation>Start push button</translation>
    </message>
    <message>
        <source>Pulsador retroceso</source>
        <translation>Reverse push button</translation>
    </message>
    <message>
        <source>Parada emergencia</source>
        <translation>Emergency stop</translation>
    </message>
</context>
</TS>
