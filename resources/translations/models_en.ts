<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="es">
<context>
    <name>PlantWindow</name>
    <message>
        <source>Índice de lista fuera de los límites (%1)</source>
        <translation>List index out of bounds (%1)</translation>
    </message>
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
    <name>Tfrm_aparcamiento</name>
    <message>
        <source>Aparcamiento</source>
        <translation>Car park</translation>
    </message>
    <message>
        <source>SV</source>
        <translation>SV</translation>
    </message>
    <message>
        <source>SR</source>
        <translation>SR</translation>
    </message>
    <message>
        <source>EN_A</source>
        <translation>EN_A</translation>
    </message>
    <message>
        <source>EN_C</source>
        <translation>EN_C</translation>
    </message>
    <message>
        <source>SA_A</source>
        <translation>SA_A</translation>
    </message>
    <message>
        <source>SA_C</source>
        <translation>SA_C</translation>
    </message>
    <message>
        <source>P NO</source>
        <translation>P NO</translation>
    </message>
    <message>
        <source>P NC</source>
        <translation>P NC</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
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
        <source>Ticket</source>
        <translation>Ticket</translation>
    </message>
    <message>
        <source>PEC</source>
        <translation>PEC</translation>
    </message>
    <message>
        <source>PEA</source>
        <translation>PEA</translation>
    </message>
    <message>
        <source>PSC</source>
        <translation>PSC</translation>
    </message>
    <message>
        <source>PSA</source>
        <translation>PSA</translation>
    </message>
    <message>
        <source>Salidas</source>
        <translation>Outputs</translation>
    </message>
    <message>
        <source>Entradas</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>EN_A -&gt;</source>
        <translation>EN_A -&gt;</translation>
    </message>
    <message>
        <source>&lt;- EN_C</source>
        <translation>&lt;- EN_C</translation>
    </message>
    <message>
        <source>&lt;- SA_A</source>
        <translation>&lt;- SA_A</translation>
    </message>
    <message>
        <source>SA_C -&gt;</source>
        <translation>SA_C -&gt;</translation>
    </message>
    <message>
        <source>Coches</source>
        <translation>Cars</translation>
    </message>
    <message>
        <source>Reset contador coches</source>
        <translation>Reset car counter</translation>
    </message>
    <message>
        <source>&amp;Entra coche</source>
        <translation>Car &amp;in</translation>
    </message>
    <message>
        <source>&amp;Sale coche</source>
        <translation>Car &amp;out</translation>
    </message>
</context>
<context>
    <name>Tfrm_cintas</name>
    <message>
        <source>Entradas</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>Saídas</source>
        <translation>Outputs</translation>
    </message>
    <message>
        <source>Cintas transportadoras</source>
        <translation>Conveyor belts</translation>
    </message>
    <message>
        <source>PE</source>
        <translation>ES</translation>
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
    <name>Tfrm_depositosimple</name>
    <message>
        <source>Depósito simple</source>
        <translation>Simple tank</translation>
    </message>
    <message>
        <source>Bomba de agua</source>
        <translation>Water pump</translation>
    </message>
    <message>
        <source>Marcha</source>
        <translation>Running</translation>
    </message>
    <message>
        <source>Térmico motor</source>
        <translation>Motor overload</translation>
    </message>
    <message>
        <source>Relé térmico</source>
        <translation>Thermal relay</translation>
    </message>
    <message>
        <source>Nivel bajo</source>
        <translation>Low level</translation>
    </message>
    <message>
        <source>Nivel alto</source>
        <translation>High level</translation>
    </message>
    <message>
        <source>Conmutador posición I</source>
        <translation>Selector position I</translation>
    </message>
    <message>
        <source>Conmutador posición II</source>
        <translation>Selector position II</translation>
    </message>
    <message>
        <source>Salidas</source>
        <translation>Outputs</translation>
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
        <source>Bomba</source>
        <translation>Pump</translation>
    </message>
    <message>
        <source>Disparo térmico</source>
        <translation>Overload tripped</translation>
    </message>
    <message>
        <source>Modo</source>
        <translation>Mode</translation>
    </message>
</context>
<context>
    <name>Tfrm_dosifica</name>
    <message>
        <source>Dosificadores</source>
        <translation>Dosing hoppers</translation>
    </message>
    <message>
        <source>Dereita</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Esquerda</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>T1</source>
        <translation>T1</translation>
    </message>
    <message>
        <source>T2</source>
        <translation>T2</translation>
    </message>
    <message>
        <source>T3</source>
        <translation>T3</translation>
    </message>
    <message>
        <source>L1</source>
        <translation>L1</translation>
    </message>
    <message>
        <source>L2</source>
        <translation>L2</translation>
    </message>
    <message>
        <source>L3</source>
        <translation>L3</translation>
    </message>
    <message>
        <source>P1</source>
        <translation>P1</translation>
    </message>
    <message>
        <source>PE</source>
        <translation>ES</translation>
    </message>
    <message>
        <source>M1</source>
        <translation>M1</translation>
    </message>
    <message>
        <source>M2</source>
        <translation>M2</translation>
    </message>
    <message>
        <source>M3</source>
        <translation>M3</translation>
    </message>
    <message>
        <source>S0</source>
        <translation>S0</translation>
    </message>
    <message>
        <source>S1</source>
        <translation>S1</translation>
    </message>
    <message>
        <source>S2</source>
        <translation>S2</translation>
    </message>
    <message>
        <source>S3</source>
        <translation>S3</translation>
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
</context>
<context>
    <name>Tfrm_embotella</name>
    <message>
        <source>Planta embotelladora</source>
        <translation>Bottling plant</translation>
    </message>
    <message>
        <source>Válvula llenado tolva</source>
        <translation>Hopper inlet valve</translation>
    </message>
    <message>
        <source>Válvula llenado botella</source>
        <translation>Bottle filling valve</translation>
    </message>
    <message>
        <source>Motor M1</source>
        <translation>Motor M1</translation>
    </message>
    <message>
        <source>Motor M2</source>
        <translation>Motor M2</translation>
    </message>
    <message>
        <source>Conmutador posición I</source>
        <translation>Selector position I</translation>
    </message>
    <message>
        <source>Conmutador posición II</source>
        <translation>Selector position II</translation>
    </message>
    <message>
        <source>Parada de emergencia</source>
        <translation>Emergency stop</translation>
    </message>
    <message>
        <source>Presencia botella P1</source>
        <translation>Bottle present P1</translation>
    </message>
    <message>
        <source>Presencia botella P2</source>
        <translation>Bottle present P2</translation>
    </message>
    <message>
        <source>Presencia botella P3</source>
        <translation>Bottle present P3</translation>
    </message>
    <message>
        <source>Byte de salidas digitales</source>
        <translation>Digital output byte</translation>
    </message>
    <message>
        <source>Byte de entradas digitales</source>
        <translation>Digital input byte</translation>
    </message>
    <message>
        <source>V1</source>
        <translation>V1</translation>
    </message>
    <message>
        <source>V2</source>
        <translation>V2</translation>
    </message>
    <message>
        <source>Nivel</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>M1</source>
        <translation>M1</translation>
    </message>
    <message>
        <source>M2</source>
        <translation>M2</translation>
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
        <source>Parada emergencia</source>
        <translation>Emergency stop</translation>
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
    <name>Tfrm_mezclado</name>
    <message>
        <source>Sistema de mezclado</source>
        <translation>Mixing station</translation>
    </message>
    <message>
        <source>V1</source>
        <translation>V1</translation>
    </message>
    <message>
        <source>V2</source>
        <translation>V2</translation>
    </message>
    <message>
        <source>V3</source>
        <translation>V3</translation>
    </message>
    <message>
        <source>V4</source>
        <translation>V4</translation>
    </message>
    <message>
        <source>V5</source>
        <translation>V5</translation>
    </message>
    <message>
        <source>B1</source>
        <translation>B1</translation>
    </message>
    <message>
        <source>B2</source>
        <translation>B2</translation>
    </message>
    <message>
        <source>FC1</source>
        <translation>FC1</translation>
    </message>
    <message>
        <source>B3</source>
        <translation>B3</translation>
    </message>
    <message>
        <source>B4</source>
        <translation>B4</translation>
    </message>
    <message>
        <source>B5</source>
        <translation>B5</translation>
    </message>
    <message>
        <source>B6</source>
        <translation>B6</translation>
    </message>
    <message>
        <source>B7</source>
        <translation>B7</translation>
    </message>
    <message>
        <source>Salidas</source>
        <translation>Outputs</translation>
    </message>
    <message>
        <source>Byte de entradas digitales</source>
        <translation>Digital input byte</translation>
    </message>
    <message>
        <source>Entradas analógicas   IW</source>
        <translation>Analog inputs   IW</translation>
    </message>
    <message>
        <source>Salida analógica       QW</source>
        <translation>Analog output       QW</translation>
    </message>
    <message>
        <source>SW1</source>
        <translation>SW1</translation>
    </message>
    <message>
        <source>SW2</source>
        <translation>SW2</translation>
    </message>
    <message>
        <source>SW3</source>
        <translation>SW3</translation>
    </message>
    <message>
        <source>SW4</source>
        <translation>SW4</translation>
    </message>
    <message>
        <source>SW5</source>
        <translation>SW5</translation>
    </message>
    <message>
        <source>Caudal </source>
        <translation>Flow </translation>
    </message>
    <message>
        <source>ºC</source>
        <translation>ºC</translation>
    </message>
</context>
<context>
    <name>Tfrm_neumatica</name>
    <message>
        <source>Neumática</source>
        <translation>Pneumatics</translation>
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
        <source>D+</source>
        <translation>D+</translation>
    </message>
    <message>
        <source>D-</source>
        <translation>D-</translation>
    </message>
    <message>
        <source>L1</source>
        <translation>L1</translation>
    </message>
    <message>
        <source>L2</source>
        <translation>L2</translation>
    </message>
    <message>
        <source>L3</source>
        <translation>L3</translation>
    </message>
    <message>
        <source>L4</source>
        <translation>L4</translation>
    </message>
    <message>
        <source>Marcha</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Paso a paso</source>
        <translation>Step by step</translation>
    </message>
    <message>
        <source>Emergencia</source>
        <translation>Emergency</translation>
    </message>
    <message>
        <source>P I</source>
        <translation>P I</translation>
    </message>
    <message>
        <source>P II</source>
        <translation>P II</translation>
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
        <source>FcD-</source>
        <translation>LsD-</translation>
    </message>
    <message>
        <source>FcD+</source>
        <translation>LsD+</translation>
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
        <source>PE</source>
        <translation>ES</translation>
    </message>
</context>
<context>
    <name>Tfrm_semaforo</name>
    <message>
        <source>Semáforo</source>
        <translation>Traffic lights</translation>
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
        <translation>Start</translation>
    </message>
    <message>
        <source>Paro</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Emergencia</source>
        <translation>Emergency</translation>
    </message>
    <message>
        <source>Salidas</source>
        <translation>Outputs</translation>
    </message>
    <message>
        <source>Entradas</source>
        <translation>Inputs</translation>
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
        <translation>Start push button</translation>
    </message>
    <message>
        <source>Pulsador de paro</source>
        <translation>Stop push button</translation>
    </message>
    <message>
        <source>Parada emergencia</source>
        <translation>Emergency stop</translation>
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
