/*
 * Resets the XML writer for a new request, prepares a reply before it is searched, and pulls
 * groups and typed fields out of XML text. PrepararRetorno has to run before the field helpers,
 * because they read from whatever the reader already holds.
 */
#include "fiscal/dfe/MensagensDFe.h"

#include <algorithm>

#include "fiscal/dfe/XmlExterno.h"
#include "fiscal/xml/XmlComentarios.h"
#include "fiscal/xml/XmlEntidades.h"
#include "fiscal/xml/pcnGerador.h"
#include "fiscal/xml/pcnLeitor.h"

void ReiniciarGerador(TGerador& Gerador) {
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ListaDeAlertas.Clear();
    Gerador.TagNivel.clear();
}

void PrepararRetorno(TLeitor& Leitor) {
    Leitor.Arquivo = ConteudoXMLExterno(Leitor.Arquivo, "Retorno", TamanhoMaximoRetorno);
}

std::string JustificativaFiltrada(const std::string& Texto, bool RetirarEspacos, bool RetirarAcentos) {
    return DecodificarTextoXML(PrepararTextoXML(RetirarEspacos, Texto, RetirarAcentos, true, ";"));
}

std::vector<std::string> GruposRepetidos(const std::string& Original, const std::string& Tag) {
    // The closing tag is sought with a plain find, so one standing inside a comment would
    // otherwise end a cut too early.
    const std::string Texto = RetirarComentariosXML(Original);
    const std::string fecha = "</" + Tag + ">";
    std::vector<std::string> grupos;
    TLeitor leitor;
    size_t inicio = 0;
    while (inicio < Texto.size()) {
        // rExtrai looks no further than one character past the first closing tag of the text it is given.
        const size_t p = Texto.find(fecha, inicio);
        const size_t fim = p == std::string::npos ? Texto.size() : std::min(Texto.size(), p + fecha.size() + 1);
        // With a closing tag of 4 characters found at position 4, this piece ends before position
        // 9 and the next one starts at 8.
        leitor.Nivel.Definir(1, Texto.substr(inicio, fim - inicio));
        std::string grupo = leitor.rExtrai(2, Tag);
        if (grupo.empty()) break;
        grupos.push_back(std::move(grupo));
        // Without a closing tag the piece already ran to the end of the text, so nothing remains
        // to walk.
        if (p == std::string::npos) break;
        inicio = p + fecha.size();
    }
    return grupos;
}

std::string LerTexto(TLeitor& Leitor, const std::string& Tag) { return Leitor.rCampo(tcStr, Tag).ToString(); }

int32_t LerInteiro(TLeitor& Leitor, const std::string& Tag) {
    return static_cast<int32_t>(Leitor.rCampo(tcInt, Tag).ToInt64());
}

TDateTime LerData(TLeitor& Leitor, TpcnTipoCampo Tipo, const std::string& Tag) {
    return Leitor.rCampo(Tipo, Tag).ToDateTime();
}
