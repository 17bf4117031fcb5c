// Time zones: the computer's offset, the Brazilian offsets by state with the daylight-saving seasons that
// were in force until 2019, and the component setting that chooses between them.

#include "fiscal/xml/pcnAuxiliar.h"

#include <ctime>
#include <string_view>

#include "fiscal/xml/ROZuException.h"
#include "platform/rtl/TextUtil.h"

namespace {

// States that kept daylight saving in the seasons up to 2019.
constexpr std::string_view EstadosComHorarioVerao[] = {"MT", "MS", "GO", "MG", "ES", "RJ",
                                                       "SP", "PR", "SC", "RS", "DF"};
constexpr std::string_view EstadosMenosQuatro[] = {"AM", "RR", "RO", "MT", "MS"};
constexpr std::string_view EstadosMenosTres[] = {"AP", "PA", "MA", "PI", "TO", "GO", "CE", "RN", "PB", "PE", "AL",
                                                 "SE", "BA", "MG", "ES", "RJ", "SP", "PR", "SC", "RS", "DF"};

template <size_t N>
bool Contem(const std::string_view (&lista)[N], const std::string& UF) {
    for (auto s : lista)
        if (s == UF) return true;
    return false;
}

TDateTime Pascoa(int Ano) {
    const int a = (19 * (Ano % 19) + 24) % 30;
    const int b = (2 * (Ano % 4) + 4 * (Ano % 7) + 6 * a + 5) % 7;
    return a + b >= 10 ? EncodeDate(Ano, 4, a + b - 9) : EncodeDate(Ano, 3, 22 + a + b);
}

TDateTime PrimeiroDomingo(int Ano, int Mes) {
    TDateTime dia = EncodeDate(Ano, Mes, 1);
    while (DayOfWeek(dia) != 1) dia += 1;
    return dia;
}

// The first day of the season that starts in the given year; 0 once daylight saving was abolished, so the
// start condition always holds.
TDateTime InicioHorarioVerao(int Ano) {
    if (Ano <= 2017) return PrimeiroDomingo(Ano, 10) + 14;
    if (Ano == 2018) return PrimeiroDomingo(Ano, 11);
    return 0;
}

// The last day (at 00:00) of the season that ends in the given year: the third Sunday of February, a week
// later when that is carnival Sunday. 0 from 2020 on, so the end condition never holds.
TDateTime FimHorarioVerao(int Ano) {
    if (Ano > 2019) return 0;
    TDateTime fim = PrimeiroDomingo(Ano, 2) + 14;
    if (fim == Pascoa(Ano) - 49) fim += 7;
    return fim;
}

std::string FormatarDeslocamento(long segundos) {
    const char sinal = segundos < 0 ? '-' : '+';
    const long minutos = (segundos < 0 ? -segundos : segundos) / 60;
    std::string r(1, sinal);
    r += InteiroFixoDigitos(static_cast<int>(minutos / 60), 2);
    r += ':';
    r += InteiroFixoDigitos(static_cast<int>(minutos % 60), 2);
    return r;
}

bool DoisDigitos(std::string_view s, int& valor) {
    if (s.size() != 2 || s[0] < '0' || s[0] > '9' || s[1] < '0' || s[1] > '9') return false;
    valor = (s[0] - '0') * 10 + (s[1] - '0');
    return true;
}

}  // namespace

// --- TTimeZoneConf ---

void TTimeZoneConf::SetModoDeteccao(TTimeZoneModoDeteccao Valor) {
    if (Valor == FModoDeteccao) return;
    FModoDeteccao = Valor;
    if (FModoDeteccao != tzManual)
        FTimeZoneStr.clear();
    else if (FTimeZoneStr.empty())
        FTimeZoneStr = FusoHorarioComputador();
}

void TTimeZoneConf::SetTimeZoneStr(const std::string& Valor) {
    if (Valor == FTimeZoneStr) return;
    if (FModoDeteccao != tzManual) {
        FTimeZoneStr.clear();
        return;
    }
    if (Trim(Valor).empty()) {
        FTimeZoneStr = FusoHorarioComputador();
        return;
    }
    const std::string_view texto(Valor);
    if (texto.size() != 6) throw VIVOvOVaRuruvizir("Tamanho de TimeZone deve ser 6. Ex: -03:00");
    if (texto[0] != '+' && texto[0] != '-') throw VIVOvOVaRuruvizir("Primeiro caractere deve ser \"+,-\". Ex: -03:00");
    if (texto[3] != ':') throw VIVOvOVaRuruvizir("Quarto caractere deve ser \":\". Ex: -03:00");
    int horas = 0;
    const bool horasLidas = DoisDigitos(texto.substr(1, 2), horas);
    if (texto[0] == '-') horas = -horas;
    if (!horasLidas || horas < -11 || horas > 14)
        throw VIVOvOVaRuruvizir("Hora deve estar entre -11 a +14. Ex: -03:00");
    int minutos = 0;
    if (!DoisDigitos(texto.substr(4, 2), minutos) || minutos > 59)
        throw VIVOvOVaRuruvizir("Minuto deve estar entre 0 a 59. Ex: -03:00");
    FTimeZoneStr = Valor;
}

void TTimeZoneConf::Assign(const TTimeZoneConf& Origem) {
    FModoDeteccao = Origem.FModoDeteccao;
    FTimeZoneStr = Origem.FTimeZoneStr;
}

// --- Offsets ---

std::string FusoHorarioComputador() {
    // tzset first, so that a change of TZ made while the program runs is honoured; localtime_r alone may
    // keep the zone it read before.
    tzset();
    const std::time_t agora = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&agora, &local) == nullptr) return "+00:00";
    return FormatarDeslocamento(local.tm_gmtoff);
}

std::string FusoHorarioUF(const std::string& UF, TDateTime DataHora, const TTimeZoneConf& Fuso) {
    switch (Fuso.GetModoDeteccao()) {
        case tzSistema:
            return FusoHorarioComputador();
        case tzManual:
            return Fuso.GetTimeZoneStr();
        case tzPCN:
            break;
    }
    const std::string uf = UF.empty() || UF == "90" || UF == "91" ? std::string("DF") : UF;
    if (Contem(EstadosMenosQuatro, uf)) return HorarioVeraoUF(uf, DataHora) ? "-03:00" : "-04:00";
    if (Contem(EstadosMenosTres, uf)) return HorarioVeraoUF(uf, DataHora) ? "-02:00" : "-03:00";
    if (uf == "AC") return "-05:00";
    return "-03:00";
}

bool HorarioVeraoUF(const std::string& UF, TDateTime Data) {
    if (!Contem(EstadosComHorarioVerao, UF)) return false;
    int ano, mes, dia;
    DecodeDate(Data, ano, mes, dia);
    if (mes >= 10) ++ano;
    return Data >= InicioHorarioVerao(ano - 1) && Data <= FimHorarioVerao(ano);
}

std::string DataHoraComFusoUF(TDateTime DataHora, const std::string& UF, const TTimeZoneConf& Fuso) {
    return DataHoraISO(DataHora) + FusoHorarioUF(UF, DataHora, Fuso);
}
