/*
 * Builds the hover help list, pairing one or more control objectNames with a single text; controls
 * that share a text, such as the Serial 0 and Serial 1 boxes or the three protocol buttons, are
 * listed together in one entry. Only the last entry depends on the argument.
 */
#include "tcpconfig/config_hints.h"

namespace ConfigHints {

// The same objectName is not meant to appear in two entries; a control listed twice would match
// whichever entry the caller looks at first.
QList<Hint> all(const QString &settingsPath)
{
    // Line breaks are LF CR in most texts and a lone CR in a few: the texts
    // are kept exactly as technicians have always read them.
    QList<Hint> hints{
        {{QStringLiteral("cbPolaridade")},
         QStringLiteral("Define a borda do sinal de clock utilizado\n\rna leitura dos dados na "
                        "interface teclado AT.")},
        {{QStringLiteral("cbCom0"), QStringLiteral("cbCom1")},
         QStringLiteral("Permitir o funcionamento da interface Serial 0/1. A Serial 1 é por "
                        "default instalada no equipamento.\n\rA Serial 0 é opcional, caso não "
                        "esteja instalada sua habilitação deverá ser definida como Não.")},
        {{QStringLiteral("cbBaud0"), QStringLiteral("cbBaud1")},
         QStringLiteral("Valores válidos: 1200, 2400, 4800, 9600, 19200, 38400, 57600 ou 115200 "
                        "Bits/segundo.\n\rFunção: Determinar a velocidade de comunicação das "
                        "portas Seriais.")},
        {{QStringLiteral("cbParidade0"), QStringLiteral("cbParidade1")},
         QStringLiteral("Valores válidos: Par, Impar, Nenhum\n\rFunção: Definir a existência de "
                        "bit de paridade no byte de comunicação.")},
        {{QStringLiteral("cbBits0"), QStringLiteral("cbBits1")},
         QStringLiteral("Valores válidos: 7 ou 8.\n\rFunção: Define o número de bits na palavra de "
                        "comunicação.")},
        {{QStringLiteral("cbStop0"), QStringLiteral("cbStop1")},
         QStringLiteral("Valores válidos: 1 ou 2.\n\rFunção: Definir o número de stop bits em cada "
                        "byte transmitido.")},
        {{QStringLiteral("cbHand0"), QStringLiteral("cbHand1")},
         QStringLiteral("Valores válidos: Nenhum, Xon/Xoff, Cts/Rts\n\rFunção: Determinar o tipo "
                        "de controle de fluxo na comunicação da interface Serial.")},
        {{QStringLiteral("cbAcionamento")},
         QStringLiteral("Valores válidos: Nenhuma, Entrada, Saída, Todas\n\rFunção: Define a "
                        "existência de interface de I/O digital no equipamento.")},
        {{QStringLiteral("cbVLCM")},
         QStringLiteral("Valores válidos:  Sim ou Não\n\rFunção:  Define a existência  de Leitor "
                        "de Cartão Magnético.")},
        {{QStringLiteral("cbNumTerm")},
         QStringLiteral("Valores válidos: 00 a 99\n\rFunção: Definir o número do terminal na "
                        "comunicação com a  base de rádio.")},
        {{QStringLiteral("cbCanalBase")},
         QStringLiteral(
             "Valores válidos: 00 a 99\n\rFunção: Definir o canal dentro da freqüência de "
             "comunicação.\n\rDeverá corresponder ao canal configurado na base de rádio.")},
        {{QStringLiteral("cbTaxa")},
         QStringLiteral("Valores válidos: 250Kbit/s ou 1Mbit/s\n\rFunção: Definir a velocidade dos "
                        "dados na comunicação.")},
        {{QStringLiteral("cbConexaoTCP")},
         QStringLiteral("Valores válidos: Client, Server, System ou Nenhum\n\rFunção: Definir qual "
                        "o comportamento da conexão TCP.\n\rVIDE MANUAL")},
        {{QStringLiteral("rbClient")},
         QStringLiteral("Pede conexão ao IP e Porta configurados como remoto.")},
        {{QStringLiteral("rbServer")},
         QStringLiteral("Aguarda a conexão no IP e Porta configurados como local.")},
        {{QStringLiteral("rbSystem")},
         QStringLiteral("Campo válido quando protocolo for Telnet. Ao estabelecer a conexão "
                        "Telnet, o sistema efetuará a\n\rautenticação utilizando os parâmetros "
                        "configurados em Login, Password e CNPJ.")},
        {{QStringLiteral("VIpLocal")},
         QStringLiteral("Função: Determinar o endereço IP do terminal.\n\rVIDE MANUAL")},
        {{QStringLiteral("edRetries")},
         QStringLiteral("Função: Determinar o número de tentativas de reenvio de um pacote TCP na "
                        "rede Ethernet.")},
        {{QStringLiteral("cbLeitorMifare")},
         QStringLiteral("Valores válidos: Sim ou Não\n\rFunção: Habilitar o uso do leitor "
                        "smart-card Mifare.")},
        {{QStringLiteral("cbTeclaBackspace")},
         QStringLiteral(
             "Valores válidos: chr(8) ou chr(127).\n\rFunção: Determinar o valor de retorno da "
             "tecla Backspace, quando configurado com protocolo VT100 ou Telnet.")},
        {{QStringLiteral("cbTeclaDel")},
         QStringLiteral("Valores válidos: chr(27) ou chr(127)\n\rFunção: Determinar o valor de "
                        "retorno da tecla Del, quando configurado com protocolo VT100 ou Telnet.")},
        {{QStringLiteral("edDelay")},
         QStringLiteral("Valores válidos: 00 a 99\n\rFunção: Número de décimos de segundos que a "
                        "tela inicial de espera para entrada na configuração será apresentada.")},
        {{QStringLiteral("cbTecladoTouch")},
         QStringLiteral("Valores válidos: Sim ou Não\rFunção: Habilitar o uso da serial 0 como "
                        "porta de entrada para uma interface touch-screen.\rDeve-se habilitar a "
                        "Serial 0 do Terminal com 9600, N, 8, 1 e sem controle de fluxo.")},
        {{QStringLiteral("BtPedeStatus")}, QStringLiteral("Solicita ao Terminal o Status")},
        {{QStringLiteral("BtLer")},
         QStringLiteral("Realiza a leitura das configurações existentes no Terminal")},
        {{QStringLiteral("BtDesbloqueio")},
         QStringLiteral("Desbloqueia o Terminal permitindo gravar as alterações realizadas")},
        {{QStringLiteral("BtGravar")}, QStringLiteral("Executa a gravação dos novos parâmetros")},
        {{QStringLiteral("BtReboot")},
         QStringLiteral(
             "Reinicia o terminal para que os novos parâmetros entrem em funcionamento")},
        // Texts written out in full where the short form said too little.
        {{QStringLiteral("cbFlag0"), QStringLiteral("cbFlag1")},
         QStringLiteral(
             "Valores válidos: Sim, Não\n\rFunção: Com Sim, o microterminal envia os dados "
             "recebidos pela porta serial no formato flag serial do microterminal RS-485, isto é, "
             "para cada byte recebido: o caractere barra invertida (\\), depois o caractere "
             "(nibble alto + 0x0e) e depois o caractere (nibble baixo + 0xe0).")},
        {{QStringLiteral("edTimeout0"), QStringLiteral("edTimeout1")},
         QStringLiteral(
             "Valores válidos: 000 a 999 (três dígitos)\n\rFunção: Quando a porta serial trabalha "
             "com controle de fluxo, define o tempo em milissegundos que o microterminal aguarda "
             "antes de enviar o próximo caractere.\n\rCom 000 o microterminal aguarda a liberação "
             "do controle de fluxo antes de cada caractere.")},
        {{QStringLiteral("cbTeclado")},
         QStringLiteral(
             "Valores válidos: 16 Teclas, 44 Numérico, 44 Qwerty ou 65 Teclas\n\rFunção: Define o "
             "teclado instalado no microterminal.\n\rATENÇÃO: este campo não deve ser alterado. As "
             "teclas de acesso à configuração são diferentes nos modelos de 16, 44 e 65 teclas, e "
             "um valor errado só poderá ser corrigido por uma assistência técnica.")},
        {{QStringLiteral("cbInterface2G")},
         QStringLiteral("Valores válidos: Sim ou Não\n\rFunção: Habilitar a comunicação do "
                        "microterminal por rádio de 2.4 GHz com o protocolo Quorvel.\n\rQuando "
                        "habilitada, deverão ser configurados também mais três campos: Nº do "
                        "Terminal, Canal Base e Taxa de Transmissão.")},
        {{QStringLiteral("VLogin")},
         QStringLiteral(
             "Valores válidos: texto livre com no máximo 15 caracteres\n\rFunção: No modo System "
             "com o protocolo Telnet, depois de estabelecer a conexão o microterminal envia este "
             "login ao servidor quando receber o texto \"login:\".")},
        {{QStringLiteral("VPassword")},
         QStringLiteral(
             "Valores válidos: texto livre com no máximo 15 caracteres\n\rFunção: No modo System "
             "com o protocolo Telnet, depois de estabelecer a conexão o microterminal envia esta "
             "senha ao servidor quando receber o texto \"password:\".")},
        {{QStringLiteral("VCNPJ")},
         QStringLiteral("Valores válidos: somente dígitos, no máximo 15\n\rFunção: Número de "
                        "registro da empresa (CNPJ). No modo System com o protocolo Telnet, depois "
                        "de estabelecer a conexão o microterminal envia este número ao servidor "
                        "quando receber o texto \"cgc:\".")},
        {{QStringLiteral("edMac")},
         QStringLiteral(
             "Valores válidos: 12 dígitos hexadecimais\n\rFunção: Endereço físico (MAC) da placa "
             "de rede do microterminal. É programado na fábrica e não pode ser alterado nesta "
             "tela; o acesso a ele é protegido por uma senha diferente da senha de configuração.")},
        {{QStringLiteral("VPortaLocal")},
         QStringLiteral(
             "Valores válidos: recomendados de 1024 a 9999\n\rFunção: Determinar a porta TCP que o "
             "microterminal abre na rede Ethernet.\n\rAs portas de 0 a 1023 são reservadas a "
             "serviços como web, FTP e Telnet e não devem ser usadas.")},
        {{QStringLiteral("VIpRemoto")},
         QStringLiteral("Valores válidos: endereço IP no formato 000.000.000.000\n\rFunção: No "
                        "modo Client, endereço IP ao qual o microterminal se conecta.\n\rNo modo "
                        "Server funciona como firewall: quando diferente de 0.0.0.0, somente este "
                        "endereço poderá se conectar ao microterminal.")},
        {{QStringLiteral("VPortaRemota")},
         QStringLiteral("Valores válidos: 0000 a 9999 (0023 para Telnet)\n\rFunção: No modo "
                        "Client, porta TCP à qual o microterminal se conecta.\n\rNo modo Server "
                        "funciona como firewall: quando diferente de 0000, somente conexões vindas "
                        "desta porta serão aceitas pelo microterminal.")},
        {{QStringLiteral("VGateway")},
         QStringLiteral(
             "Valores válidos: endereço IP no formato 000.000.000.000, ou 0.0.0.0 quando não "
             "houver gateway\n\rFunção: Determinar o gateway da rede. Origem e destino só se "
             "comunicam diretamente quando estão na mesma rede segundo a máscara: com a máscara "
             "255.255.255.0, o endereço 1.1.1.1 não alcança 1.1.2.1 sem passar por um gateway.")},
        {{QStringLiteral("VSubnet")},
         QStringLiteral(
             "Valores válidos: máscara no formato 000.000.000.000, por exemplo "
             "255.255.255.0\n\rFunção: Determinar a máscara de sub-rede, que separa a parte do "
             "endereço IP que identifica a rede da parte que identifica os equipamentos.\n\rCom "
             "255.255.0.0 os dois últimos octetos ficam para os equipamentos.")},
        {{QStringLiteral("edTimeOutR")},
         QStringLiteral("Valores válidos: 1000, 2000 ou 4000 (valores padrão), ou 0000\n\rFunção: "
                        "Tempo inicial de espera pela resposta a um pacote enviado na rede "
                        "Ethernet, em décimos de milissegundo: 1000, 2000 e 4000 correspondem a "
                        "100, 200 e 400 ms.\n\rCom 0000 o microterminal escolhe o tempo.")},
        {{QStringLiteral("cbVelocidade")},
         QStringLiteral(
             "Valores válidos: Automático, 10 Mbit/s ou 100 Mbit/s\n\rFunção: Determinar a "
             "velocidade da interface de rede. Em Automático a interface escolhe a velocidade "
             "junto com o outro lado; uma velocidade fixa é mantida qualquer que seja a capacidade "
             "do equipamento ao qual o microterminal está ligado.")},
        {{QStringLiteral("cbHFDuplex")},
         QStringLiteral("Valores válidos: Half Duplex ou Full Duplex\n\rFunção: Determinar se a "
                        "interface de rede transmite e recebe alternadamente (Half) ou ao mesmo "
                        "tempo (Full).\n\rQuando a velocidade de rede é Automático este campo não "
                        "é considerado: o modo é tratado internamente pela interface.")},
        {{QStringLiteral("HabQuorvel"), QStringLiteral("HabVT100"), QStringLiteral("HabTelNet")},
         QStringLiteral("Valores válidos: Quorvel, VT - 100 ou TelNet\n\rFunção: Determinar o "
                        "protocolo de comunicação do microterminal com o sistema.\n\rCom TelNet o "
                        "microterminal emula um terminal VT-100 depois de estabelecer a conexão, e "
                        "a Porta Remota deverá ser configurada como 0023.")},
        {{QStringLiteral("cbImpDefault")},
         QStringLiteral(
             "Valores válidos: Serial ou Paralela\n\rFunção: Com o protocolo VT100, define a saída "
             "de impressão usada quando o sistema envia apenas o comando de abertura de impressão "
             "ESC[5i.\n\rOs comandos ESC[?24h e ESC[?24l trocam a saída até o próximo desses "
             "comandos ou até o microterminal ser desligado.")},
        {{QStringLiteral("edConTelNet")},
         QStringLiteral(
             "Valores válidos: texto livre com no máximo 15 caracteres\n\rFunção: Nome do tipo de "
             "terminal (Terminfo) que o microterminal anuncia ao servidor Telnet.\n\rDeve ser "
             "igual ao tipo de terminal configurado no servidor para este microterminal.")},
        {{QStringLiteral("cbSincronismoVideo")},
         QStringLiteral(
             "Valores válidos: H-   V-, H+   V-, H-   V+ ou H+   V+\rFunção: Definir a polaridade "
             "dos sinais de sincronismo horizontal (H) e vertical (V) do vídeo, para centralizar a "
             "imagem no monitor.\rO padrão do próprio microterminal é H-   V+.")},
    };
    // Appended after the fixed list because its text ends with settingsPath, which is joined on
    // directly after the label with no separator.
    hints.append({{QStringLiteral("BtDefault")},
                  QStringLiteral("Executa a leitura de um arquivo de inicialização contendo a "
                                 "configuração padrão da empresa\rLocal do Arquivo INI: ") +
                      settingsPath});
    // The list is built anew on every call, so calling again with another settingsPath gives the
    // updated text.
    return hints;
}

} // namespace ConfigHints
