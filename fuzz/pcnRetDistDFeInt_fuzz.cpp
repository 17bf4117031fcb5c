// The distribution reply with its packets. The input is read twice: as a whole reply, and as the document of
// one packet (compressed and encoded here, since a random change to compressed bytes rarely inflates), so that
// the packet readers behind the unpacking are reached as well.
#include "fiscal/dfe/pcnRetDistDFeInt.h"
#include "fuzz/AlvoFuzz.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/Compactacao.h"

namespace {

void Ler(const std::string& Resposta) {
    for (const char* tipo : {"CTe", "NFe"}) {
        TRetDistDFeInt retorno(tipo);
        retorno.Leitor.Arquivo = Resposta;
        SemFalhaInesperada([&] { retorno.LerXml(); });
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, size_t Tamanho) {
    const std::string texto = TextoDaEntrada(Dados, Tamanho);
    Ler(texto);
    const std::string pacote = CodificarBase64(CompactarGZip(texto));
    Ler("<retDistDFeInt versao=\"1.00\"><tpAmb>1</tpAmb><cStat>138</cStat><ultNSU>000000000000001</ultNSU>"
        "<maxNSU>000000000000001</maxNSU><loteDistDFeInt><docZip NSU=\"000000000000001\" "
        "schema=\"procCTe_v3.00.xsd\">" +
        pacote + "</docZip></loteDistDFeInt></retDistDFeInt>");
    return 0;
}
