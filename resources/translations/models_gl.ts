<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="gl" sourcelanguage="es">
<context>
    <name>PlantWindow</name>
    <message>
        <source>Panel de mando</source>
        <translation>Panel de mando</translation>
    </message>
    <message>
        <source>Bits</source>
        <translation>Bits</translation>
    </message>
    <message>
        <source>Byte de salidas</source>
        <translation>Byte de saídas</translation>
    </message>
    <message>
        <source>Byte de entradas</source>
        <translation>Byte de entradas</translation>
    </message>
    <message>
        <source>Dir:</source>
        <translation>Dir:</translation>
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
        <translation>Entrada analóxica   IW</translation>
    </message>
    <message>
        <source>Salida analógica     QW</source>
        <translation>Saída analóxica     QW</translation>
    </message>
</context>
<context>
    <name>Tfrm_taladro</name>
    <message>
        <source>Mecanizado</source>
        <translation>Mecanizado</translation>
    </message>
    <message>
        <source>Taladro</source>
        <translation>Trade</translation>
    </message>
    <message>
        <source>Avellanadora</source>
        <translation>Avellanadora</translation>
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
        <translation>PE</translation>
    </message>
    <message>
        <source>FcA-</source>
        <translation>FcA-</translation>
    </message>
    <message>
        <source>FcA+</source>
        <translation>FcA+</translation>
    </message>
    <message>
        <source>FcB-</source>
        <translation>FcB-</translation>
    </message>
    <message>
        <source>FcB+</source>
        <translation>FcB+</translation>
    </message>
    <message>
        <source>FcC-</source>
        <translation>FcC-</translation>
    </message>
    <message>
        <source>FcC+</source>
        <translation>FcC+</translation>
    </message>
    <message>
        <source>FcTal.</source>
        <translation>FcTrad.</translation>
    </message>
    <message>
        <source>FcAv.</source>
        <translation>FcAv.</translation>
    </message>
    <message>
        <source>Byte</source>
        <translation>Byte</translation>
    </message>
    <message>
        <source>Entradas</source>
        <translation>Entradas</translation>
    </message>
    <message>
        <source>Saídas</source>
        <translation>Saídas</translation>
    </message>
    <message>
        <source>Alimentación piezas</source>
        <translation>Alimentación de pezas</translation>
    </message>
    <message>
        <source>Mantenimiento</source>
        <translation>Mantemento</translation>
    </message>
    <message>
        <source>Nueva broca</source>
        <translation>Nova broca</translation>
    </message>
    <message>
        <source>Nueva avellanadora</source>
        <translation>Nova avellanadora</translation>
    </message>
</context>
<context>
    <name>Tfrm_vagoneta</name>
    <message>
        <source>Vagoneta</source>
        <translation>Vagoneta</translation>
    </message>
    <message>
        <source>Derecha</source>
        <translation>Dereita</translation>
    </message>
    <message>
        <source>Izquierda</source>
        <translation>Esquerda</translation>
    </message>
    <message>
        <source>Marcha</source>
        <translation>Marcha</translation>
    </message>
    <message>
        <source>Retroceso</source>
        <translation>Retroceso</translation>
    </message>
    <message>
        <source>Emergencia</source>
        <translation>Emerxencia</translation>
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
        <translation>Pulsador de marcha</translation>
    </message>
    <message>
        <source>Pulsador retroceso</source>
        <translation>Pulsador de retroceso</translation>
    </message>
    <message>
        <source>Parada emergencia</source>
        <translation>Parada de emerxencia</translation>
    </message>
</context>
</TS>
