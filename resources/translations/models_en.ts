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
    <name>Tfrm_depositoanaloxico</name>
    <message>
        <source>Depósito analógico</source>
        <translation>Analog tank</translation>
    </message>
    <message>
        <source>Conmutador posición I</source>
        <translation>Switch position I</translation>
    </message>
    <message>
        <source>Conmutador posición II</source>
        <translation>Switch position II</translation>
    </message>
    <message>
        <source>Byte de entradas digitales</source>
        <translation>Digital input byte</translation>
    </message>
    <message>
        <source>Sección depósito</source>
        <translation>Tank cross-section</translation>
    </message>
    <message>
        <source>Caudal de entrada</source>
        <translation>Inlet flow</translation>
    </message>
    <message>
        <source>Rapidez válvula</source>
        <translation>Valve speed</translation>
    </message>
    <message>
        <source>Nivel</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>&amp;Gráfica</source>
        <translation>&amp;Graph</translation>
    </message>
</context>
<context>
    <name>Tfrm_grafica</name>
    <message>
        <source>Gráfica</source>
        <translation>Graph</translation>
    </message>
    <message>
        <source>Altura depósito - Válvula</source>
        <translation>Tank level - Valve</translation>
    </message>
    <message>
        <source>Nivel</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Válvula</source>
        <translation>Valve</translation>
    </message>
    <message>
        <source>Registrar</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Arquivos csv</source>
        <translation>CSV files</translation>
    </message>
    <message>
        <source>Seleccione un ficheiro onde gardar os datos</source>
        <translation>Choose a file to save the data in</translation>
    </message>
    <message>
        <source>Erro no acceso ao arquivo de datos. Detalles: </source>
        <translation>Error accessing the data file. Details: </translation>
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
