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
    <name>Tfrm_semaforo</name>
    <message>
        <source>Semáforo</source>
        <translation>Semáforo</translation>
    </message>
    <message>
        <source>RC1</source>
        <translation>RC1</translation>
    </message>
    <message>
        <source>AC1</source>
        <translation>AC1</translation>
    </message>
    <message>
        <source>VC1</source>
        <translation>VC1</translation>
    </message>
    <message>
        <source>RP1</source>
        <translation>RP1</translation>
    </message>
    <message>
        <source>VP1</source>
        <translation>VP1</translation>
    </message>
    <message>
        <source>RC2</source>
        <translation>RC2</translation>
    </message>
    <message>
        <source>AC2</source>
        <translation>AC2</translation>
    </message>
    <message>
        <source>VC2</source>
        <translation>VC2</translation>
    </message>
    <message>
        <source>RP2</source>
        <translation>RP2</translation>
    </message>
    <message>
        <source>VP2</source>
        <translation>VP2</translation>
    </message>
    <message>
        <source>AC3</source>
        <translation>AC3</translation>
    </message>
    <message>
        <source>Marcha</source>
        <translation>Marcha</translation>
    </message>
    <message>
        <source>Paro</source>
        <translation>Paro</translation>
    </message>
    <message>
        <source>Emergencia</source>
        <translation>Emerxencia</translation>
    </message>
    <message>
        <source>Salidas</source>
        <translation>Saídas</translation>
    </message>
    <message>
        <source>Entradas</source>
        <translation>Entradas</translation>
    </message>
    <message>
        <source>Byte 0</source>
        <translation>Byte 0</translation>
    </message>
    <message>
        <source>Byte 1</source>
        <translation>Byte 1</translation>
    </message>
    <message>
        <source>Byte</source>
        <translation>Byte</translation>
    </message>
    <message>
        <source>Pulsador de marcha</source>
        <translation>Pulsador de marcha</translation>
    </message>
    <message>
        <source>Pulsador de paro</source>
        <translation>Pulsador de paro</translation>
    </message>
    <message>
        <source>Parada emergencia</source>
        <translation>Parada de emerxencia</translation>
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
