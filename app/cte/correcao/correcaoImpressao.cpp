// Printing the correction letter: after a send, and the reprint of a stored event file.

#include <filesystem>

#include "app/base/AutorizacaoGuardadaCTe.h"
#include "app/base/ComponentesFiscais.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/Prompter.h"
#include "app/cte/correcao/correcao.h"
#include "app/dados/module.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/Pastas.h"
#include "platform/rtl/TextUtil.h"

void Tfrmcorrecao::ImprimirCarta(bool CopiaNumero) {
    const TPastasEmpresa pastas = sessao_.Pastas();
    std::filesystem::create_directories(pastas.CCe);
    cte::TROZuCTe& componente = sessao_.CTe;
    cte::TROZuCTeDACTEClass* dacte = componente.DACTE();
    if (dacte) dacte->SetPathPDF(pastas.CCe + "/");
    componente.ImprimirEvento();
    componente.ImprimirEventoPDF();
    if (!CopiaNumero || !dacte || dacte->GetArquivoPDF().empty()) return;
    // The letter is also kept under the CT-e's number, for whoever looks for it by number.
    const std::string copia = pastas.CCe + "/" + NomeCopiaCarta(Nota().FieldByName("NotaFiscal").AsString());
    GravarArquivoAtomico(copia, LerArquivoBytes(dacte->GetArquivoPDF()));
}

void Tfrmcorrecao::BitBtn7Click() { Executar("Reimprimir carta enviada", &Tfrmcorrecao::Reimprimir); }

void Tfrmcorrecao::Reimprimir() {
    const TPastasEmpresa pastas = sessao_.Pastas();
    Prompter().Mensagem("Depois de enviada localize na pasta " + pastas.CCe + "/ a carta referente a esta CTE.");
    const std::optional<std::string> arquivo =
        Prompter().AbrirArquivo("Selecione a CCe", PastaInstalacao(), "*.XML|*.XML", "xml");
    if (!arquivo) return;
    cte::TROZuCTe& componente = sessao_.CTe;
    componente.Conhecimentos().Clear();
    cte::TEventoCTe& evento = componente.EventoCTe();
    evento.Evento.Clear();
    evento.LerXML(*arquivo);
    if (evento.Evento.Count() == 0) throw EROZuException("Nenhum evento de CT-e no arquivo " + *arquivo);
    // The chosen file is the event: the letter prints with its CT-e when that file is in the company's folder.
    const std::string chave = SomenteDigitos(evento.Evento.Items(0).InfEvento.chCTe);
    std::string documento = chave.empty() ? "" : ArquivoCTeAutorizado(pastas.CTe, chave, sessao_.Ambiente());
    if (documento.empty() && !chave.empty()) documento = ArquivoCTeDaChave(pastas.CTe, chave);
    if (!documento.empty()) componente.Conhecimentos().LoadFromFile(documento, false, 1);
    ImprimirCarta(false);
    Prompter().Mensagem(*arquivo);
}
