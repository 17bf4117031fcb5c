// The web-service reply readers on any text: service status, batch receipt, event, status query,
// inutilization, synchronous reception and registry query. Each reads the same input.
#include "fiscal/cte/pcteRetConsSitCTe.h"
#include "fiscal/cte/pcteRetEnvCTe.h"
#include "fiscal/cte/pcteRetEnvEventoCTe.h"
#include "fiscal/cte/pcteRetInutCTe.h"
#include "fiscal/dfe/pcnRetConsCad.h"
#include "fiscal/dfe/pcnRetConsReciDFe.h"
#include "fiscal/dfe/pcnRetConsStatServ.h"
#include "fuzz/AlvoFuzz.h"

namespace {

// The read method comes in as a member pointer because the readers spell it differently, LerXml in
// some and LerXML in others, so one fixed name would not compile for both.
template <class Retorno, class Ler>
void LerRetorno(Retorno& R, const std::string& Texto, Ler Leitura) {
    // The read call takes no argument, so the text has to be in Leitor before it.
    R.Leitor.Arquivo = Texto;
    SemFalhaInesperada([&] { (R.*Leitura)(); });
}

}  // namespace

// Each reader is a local built anew per call, so an input that fails can be replayed alone.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, size_t Tamanho) {
    const std::string texto = TextoDaEntrada(Dados, Tamanho);
    TRetConsStatServ status("Cte");
    LerRetorno(status, texto, &TRetConsStatServ::LerXml);
    TRetConsReciDFe recibo("CTe");
    LerRetorno(recibo, texto, &TRetConsReciDFe::LerXML);
    cte::TRetEventoCTe evento;
    LerRetorno(evento, texto, &cte::TRetEventoCTe::LerXml);
    cte::TRetConsSitCTe situacao;
    LerRetorno(situacao, texto, &cte::TRetConsSitCTe::LerXml);
    cte::TRetInutCTe inutilizacao;
    LerRetorno(inutilizacao, texto, &cte::TRetInutCTe::LerXml);
    cte::TretEnvCTe envio;
    LerRetorno(envio, texto, &cte::TretEnvCTe::LerXml);
    TRetConsCad cadastro;
    LerRetorno(cadastro, texto, &TRetConsCad::LerXML);
    // Zero lets libFuzzer keep the input in its corpus; -1 would bar it.
    return 0;
}
