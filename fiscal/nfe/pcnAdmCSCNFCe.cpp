#include "fiscal/nfe/pcnAdmCSCNFCe.h"

#include <cstddef>
#include <limits>

#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "fiscal/nfe/pcnMensagensNFeCampos.h"
#include "fiscal/xml/GeradorLayout.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {

namespace LAdmCsc = layout::admCsc;

constexpr size_t DigitosIdCsc = 6;

// The writer quotes a value in its size alerts. A secret is therefore written under a copy of its row without
// sizes, and its size is checked here with the writer's messages, never with the value.
void wCampoSigiloso(TGerador& Gerador, const TCampoLayout& Campo, const std::string& Valor) {
    TCampoLayout SemTamanho = Campo;
    SemTamanho.min = 0;
    SemTamanho.max = std::numeric_limits<int16_t>::max();
    Gerador.wCampo(SemTamanho, Valor);

    const size_t Tamanho = Utf8Length(Trim(Valor));
    const char* Alerta = nullptr;
    if (Tamanho == 0 && Campo.ocorrencias == 1)
        Alerta = TGerador::MsgVazio;
    else if (Tamanho > 0 && Tamanho < static_cast<size_t>(Campo.min))
        Alerta = TGerador::MsgMenor;
    else if (Tamanho > static_cast<size_t>(Campo.max))
        Alerta = TGerador::MsgMaior;
    if (Alerta) Gerador.wAlerta(Campo.ID, Campo.TAG, Campo.Descricao, Alerta);
}

}  // namespace

bool TAdmCSCNFCe::GerarXML() {
    ReiniciarGerador(Gerador);
    AbrirMensagem(Gerador, LAdmCsc::Grupo, NAME_SPACE_NFE, Versao);
    Gerador.wCampo(LAdmCsc::tpAmb, TipoAmbienteToStr(tpAmb));
    Gerador.wCampo(LAdmCsc::indOp, IndOperacaoToStr(indOP));
    Gerador.wCampo(LAdmCsc::raizCNPJ, raizCNPJ);
    if (indOP == ioRevogaCSC) {
        Abrir(Gerador, LAdmCsc::dadosCsc);
        // Never cut: an identifier of more digits is alerted rather than turned into another code's.
        Gerador.wCampo(LAdmCsc::idCsc, PadLeft(std::to_string(idCsc), DigitosIdCsc));
        wCampoSigiloso(Gerador, LAdmCsc::codigoCsc, codigoCsc);
        Fechar(Gerador, LAdmCsc::dadosCsc);
    }
    Fechar(Gerador, LAdmCsc::Grupo);
    return Gerador.ListaDeAlertas.Empty();
}

std::string TAdmCSCNFCe::ObterNomeArquivo() const { return FormatDateTime("yyyymmddhhnnss", Now()) + "-ped-csc.xml"; }

}  // namespace nfe
