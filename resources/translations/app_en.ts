<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="es">
<context>
    <name>Tfrm_acercade</name>
    <message>
        <source>Acerca de...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Plantas virtuales para prácticas con PLC</source>
        <translation>Virtual plants for PLC practice</translation>
    </message>
    <message>
        <source>Simulador de procesos para PLC</source>
        <translation>Process simulator for PLCs</translation>
    </message>
    <message>
        <source>Proyecto QuarnelboxTCP</source>
        <translation>The QuarnelboxTCP project</translation>
    </message>
    <message>
        <source>Avisos y propuestas en el repositorio del proyecto</source>
        <translation>Reports and proposals in the project&apos;s repository</translation>
    </message>
    <message>
        <source>Agradecimientos:</source>
        <translation>Thanks to:</translation>
    </message>
    <message>
        <source>El proyecto Qt</source>
        <translation>The Qt project</translation>
    </message>
    <message>
        <source>El proyecto libmodbus</source>
        <translation>The libmodbus project</translation>
    </message>
    <message>
        <source>El proyecto Snap7</source>
        <translation>The Snap7 project</translation>
    </message>
    <message>
        <source>El proyecto omron-fins</source>
        <translation>The omron-fins project</translation>
    </message>
    <message>
        <source>El proyecto CMake</source>
        <translation>The CMake project</translation>
    </message>
    <message>
        <source>La comunidad de Debian</source>
        <translation>The Debian community</translation>
    </message>
    <message>
        <source>Los docentes que lo usan en clase</source>
        <translation>The teachers who use it in class</translation>
    </message>
    <message>
        <source>Los estudiantes que lo prueban</source>
        <translation>The students who try it out</translation>
    </message>
    <message>
        <source>Traducción al inglés:</source>
        <translation>English translation:</translation>
    </message>
    <message>
        <source>Equipo de QuarnelboxTCP</source>
        <translation>The QuarnelboxTCP team</translation>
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
        <translation>PLC IP:</translation>
    </message>
    <message>
        <source>Puerto:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>&amp;Aceptar</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>La Dirección IP no es válida</source>
        <translation>The IP address is not valid</translation>
    </message>
    <message>
        <source>Conectando con </source>
        <translation>Connecting to </translation>
    </message>
    <message>
        <source>Conexión O.K. creando interface...</source>
        <translation>Connection O.K. creating interface...</translation>
    </message>
    <message>
        <source>Inicialización do adaptador O.K. creando conexión...</source>
        <translation>Adapter initialised O.K. creating connection...</translation>
    </message>
    <message>
        <source>Problemas en la conexión...</source>
        <translation>Connection problems...</translation>
    </message>
    <message>
        <source>Conexión correcta. Listo para operar...</source>
        <translation>Connection correct. Ready to operate...</translation>
    </message>
    <message>
        <source>No puedo establecer conexión...</source>
        <translation>Cannot establish a connection...</translation>
    </message>
    <message>
        <source>El número de puerto debe estar entre 0 y 65535</source>
        <translation>The port number must be between 0 and 65535</translation>
    </message>
</context>
<context>
    <name>Tfrm_prinicipal</name>
    <message>
        <source>&amp;Aparcamiento</source>
        <translation>&amp;Car park</translation>
    </message>
    <message>
        <source>&amp;Cintas transportadoras</source>
        <translation>C&amp;onveyor belts</translation>
    </message>
    <message>
        <source>&amp;Depósito analógico</source>
        <translation>&amp;Analog tank</translation>
    </message>
    <message>
        <source>De&amp;pósito simple</source>
        <translation>Simple &amp;tank</translation>
    </message>
    <message>
        <source>Dosificad&amp;or</source>
        <translation>&amp;Dosing hoppers</translation>
    </message>
    <message>
        <source>Dosificador</source>
        <translation>Dosing hoppers</translation>
    </message>
    <message>
        <source>&amp;Embotelladora</source>
        <translation>&amp;Bottling plant</translation>
    </message>
    <message>
        <source>Mecani&amp;zado</source>
        <translation>Mac&amp;hining</translation>
    </message>
    <message>
        <source>&amp;Mecanizado</source>
        <translation>Mac&amp;hining</translation>
    </message>
    <message>
        <source>&amp;Neumática</source>
        <translation>&amp;Pneumatics</translation>
    </message>
    <message>
        <source>&amp;Semáforo</source>
        <translation>T&amp;raffic lights</translation>
    </message>
    <message>
        <source>Sistema de &amp;mezclado</source>
        <translation>&amp;Mixing station</translation>
    </message>
    <message>
        <source>&amp;Vagoneta</source>
        <translation>Ca&amp;rt</translation>
    </message>
    <message>
        <source>Sim&amp;ulador</source>
        <translation>Trainer pan&amp;el</translation>
    </message>
    <message>
        <source>&amp;Menu</source>
        <translation>&amp;Menu</translation>
    </message>
    <message>
        <source>&amp;Comunicación</source>
        <translation>&amp;Communication</translation>
    </message>
    <message>
        <source>&amp;Maquetas</source>
        <translation>&amp;Plants</translation>
    </message>
    <message>
        <source>&amp;Idioma</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>&amp;Galego</source>
        <translation>&amp;Galician</translation>
    </message>
    <message>
        <source>&amp;Castellano</source>
        <translation>&amp;Spanish</translation>
    </message>
    <message>
        <source>In&amp;glés</source>
        <translation>&amp;English</translation>
    </message>
    <message>
        <source>&amp;Ayuda</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Ayuda en &amp;línea</source>
        <translation>&amp;Online help</translation>
    </message>
    <message>
        <source>Acerca de ...</source>
        <translation>About ...</translation>
    </message>
</context>
<context>
    <name>Tfrm_tiposimu</name>
    <message>
        <source>Simulador</source>
        <translation>Trainer panel</translation>
    </message>
    <message>
        <source>Modelo</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>&amp;Aceptar</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
</TS>
