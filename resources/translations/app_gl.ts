<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="gl" sourcelanguage="es">
<context>
    <name>Tfrm_acercade</name>
    <message>
        <source>Acerca de...</source>
        <translation>Acerca de...</translation>
    </message>
    <message>
        <source>Plantas virtuales para prácticas con PLC</source>
        <translation>Plantas virtuais para prácticas con PLC</translation>
    </message>
    <message>
        <source>Simulador de procesos para PLC</source>
        <translation>Simulador de procesos para PLC</translation>
    </message>
    <message>
        <source>Proyecto QuarnelboxTCP</source>
        <translation>Proxecto QuarnelboxTCP</translation>
    </message>
    <message>
        <source>Avisos y propuestas en el repositorio del proyecto</source>
        <translation>Avisos e propostas no repositorio do proxecto</translation>
    </message>
    <message>
        <source>Agradecimientos:</source>
        <translation>Agradecementos:</translation>
    </message>
    <message>
        <source>El proyecto Qt</source>
        <translation>O proxecto Qt</translation>
    </message>
    <message>
        <source>El proyecto libmodbus</source>
        <translation>O proxecto libmodbus</translation>
    </message>
    <message>
        <source>El proyecto Snap7</source>
        <translation>O proxecto Snap7</translation>
    </message>
    <message>
        <source>El proyecto omron-fins</source>
        <translation>O proxecto omron-fins</translation>
    </message>
    <message>
        <source>El proyecto CMake</source>
        <translation>O proxecto CMake</translation>
    </message>
    <message>
        <source>La comunidad de Debian</source>
        <translation>A comunidade de Debian</translation>
    </message>
    <message>
        <source>Los docentes que lo usan en clase</source>
        <translation>Os docentes que o usan na aula</translation>
    </message>
    <message>
        <source>Los estudiantes que lo prueban</source>
        <translation>Os estudantes que o proban</translation>
    </message>
    <message>
        <source>Traducción al inglés:</source>
        <translation>Tradución ao inglés:</translation>
    </message>
    <message>
        <source>Equipo de QuarnelboxTCP</source>
        <translation>Equipo de QuarnelboxTCP</translation>
    </message>
</context>
<context>
    <name>Tfrm_configuracion</name>
    <message>
        <source>Driver:</source>
        <translation>Driver:</translation>
    </message>
    <message>
        <source>PLC IP:</source>
        <translation>IP do PLC:</translation>
    </message>
    <message>
        <source>Puerto:</source>
        <translation>Porto:</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>&amp;Aceptar</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>La Dirección IP no es válida</source>
        <translation>O enderezo IP non é válido</translation>
    </message>
    <message>
        <source>Conectando con </source>
        <translation>Conectando con </translation>
    </message>
    <message>
        <source>Conexión O.K. creando interface...</source>
        <translation>Conexión O.K. creando interface...</translation>
    </message>
    <message>
        <source>Inicialización do adaptador O.K. creando conexión...</source>
        <translation>Inicialización do adaptador O.K. creando conexión...</translation>
    </message>
    <message>
        <source>Problemas en la conexión...</source>
        <translation>Problemas na conexión...</translation>
    </message>
    <message>
        <source>Conexión correcta. Listo para operar...</source>
        <translation>Conexión correcta. Listo para operar...</translation>
    </message>
    <message>
        <source>No puedo establecer conexión...</source>
        <translation>Non podo establecer conexión...</translation>
    </message>
    <message>
        <source>El número de puerto debe estar entre 0 y 65535</source>
        <translation>O número de porto debe estar entre 0 e 65535</translation>
    </message>
</context>
<context>
    <name>Tfrm_prinicipal</name>
    <message>
        <source>&amp;Aparcamiento</source>
        <translation>&amp;Aparcadoiro</translation>
    </message>
    <message>
        <source>&amp;Cintas transportadoras</source>
        <translation>&amp;Cintas transportadoras</translation>
    </message>
    <message>
        <source>&amp;Depósito analógico</source>
        <translation>&amp;Depósito analóxico</translation>
    </message>
    <message>
        <source>De&amp;pósito simple</source>
        <translation>De&amp;pósito simple</translation>
    </message>
    <message>
        <source>Dosificad&amp;or</source>
        <translation>Dosificad&amp;or</translation>
    </message>
    <message>
        <source>Dosificador</source>
        <translation>Dosificador</translation>
    </message>
    <message>
        <source>&amp;Embotelladora</source>
        <translation>&amp;Embotelladora</translation>
    </message>
    <message>
        <source>Mecani&amp;zado</source>
        <translation>Mecani&amp;zado</translation>
    </message>
    <message>
        <source>&amp;Mecanizado</source>
        <translation>&amp;Mecanizado</translation>
    </message>
    <message>
        <source>&amp;Neumática</source>
        <translation>&amp;Neumática</translation>
    </message>
    <message>
        <source>&amp;Semáforo</source>
        <translation>&amp;Semáforo</translation>
    </message>
    <message>
        <source>Sistema de &amp;mezclado</source>
        <translation>Sistema de &amp;mesturado</translation>
    </message>
    <message>
        <source>&amp;Vagoneta</source>
        <translation>&amp;Vagoneta</translation>
    </message>
    <message>
        <source>Sim&amp;ulador</source>
        <translation>Sim&amp;ulador</translation>
    </message>
    <message>
        <source>&amp;Menu</source>
        <translation>&amp;Menú</translation>
    </message>
    <message>
        <source>&amp;Comunicación</source>
        <translation>&amp;Comunicación</translation>
    </message>
    <message>
        <source>&amp;Maquetas</source>
        <translation>&amp;Maquetas</translation>
    </message>
    <message>
        <source>&amp;Idioma</source>
        <translation>&amp;Idioma</translation>
    </message>
    <message>
        <source>&amp;Galego</source>
        <translation>&amp;Galego</translation>
    </message>
    <message>
        <source>&amp;Castellano</source>
        <translation>&amp;Castelán</translation>
    </message>
    <message>
        <source>In&amp;glés</source>
        <translation>In&amp;glés</translation>
    </message>
    <message>
        <source>&amp;Ayuda</source>
        <translation>A&amp;xuda</translation>
    </message>
    <message>
        <source>Ayuda en &amp;línea</source>
        <translation>Axuda en &amp;liña</translation>
    </message>
    <message>
        <source>Acerca de ...</source>
        <translation>Acerca de ...</translation>
    </message>
</context>
<context>
    <name>Tfrm_tiposimu</name>
    <message>
        <source>Simulador</source>
        <translation>Simulador</translation>
    </message>
    <message>
        <source>Modelo</source>
        <translation>Modelo</translation>
    </message>
    <message>
        <source>&amp;Aceptar</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancelar</translation>
    </message>
</context>
</TS>
